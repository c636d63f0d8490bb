#pragma once
// Random beam trees for the pick tests: folders and files of random sizes,
// laid out and built by the real layout and beam build, placed as a frame
// places them; then hand-made nodes with the awkward values the pick must
// treat as the full search does.
#include <memory>
#include <random>
#include <vector>

#include "engine/scene_object.h"
#include "nodes/tree_node.h"

namespace arbolux::test {

struct BeamTreeRig {
  SceneObject holder;  // stands in for the scene's root object
  std::shared_ptr<TreeNode> root;
  std::vector<TreeNode*> nodes;  // every tree node, pre-order (repeats included)

  // World matrices and boxes of everything, as the scene's frame makes them;
  // then the node list again.
  void place();
};

// About `entries` folders and files, built; not yet placed.
void buildRandomTree(BeamTreeRig& rig, std::mt19937& random, int entries);

// Adds hand-made nodes: zero radius or length, huge or undefined world boxes,
// undefined lengths, turned beams, exact twins of built beams (equal
// distances), a child listed twice, a non-tree object holding beams, and
// long child lists. Call place() afterwards.
void addAwkwardNodes(BeamTreeRig& rig, std::mt19937& random);

}  // namespace arbolux::test
