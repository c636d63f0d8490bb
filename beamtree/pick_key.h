#pragma once
// Everything a pick of the scene reads, compared bit for bit: while a frame's
// key equals that of the last pick, the last pick's result still holds.
#include <cstdint>
#include <cstring>

#include "math/matrix.h"
#include "nodes/tree_node.h"

namespace arbolux {

struct PickKey {
  int mouseX = 0, mouseY = 0;
  Viewport viewport;
  Matrix4 projection, view, world;
  Vector4 eye;
  const TreeNode* tree = nullptr;
  uint64_t treeVersion = 0;   // changes with every change to the tree's own fields
  uint64_t sceneVersion = 0;  // the scene's changeVersion: placement, links, boxes, meshes

  bool operator==(const PickKey& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// Compared as bytes: no padding may lie between the fields.
static_assert(sizeof(PickKey) == 2 * sizeof(int) + sizeof(Viewport) + 3 * sizeof(Matrix4) +
                                     sizeof(Vector4) + sizeof(TreeNode*) + 2 * sizeof(uint64_t),
              "PickKey has padding");

}  // namespace arbolux
