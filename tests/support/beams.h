#pragma once
// Beams built by hand with known geometry, for the picking and view tests.
#include <memory>
#include <vector>

#include "math/matrix.h"
#include "nodes/tree_node.h"

namespace arbolux::test {

constexpr float kPi = 3.14159265f;

// A built beam node (meshReady): centre at position, axis along its local z
// turned by rotation (x pitch, y yaw, z roll), a small sane world box unless changed.
inline std::shared_ptr<TreeNode> makeBeam(Vector4 position, float radius, float length,
                                          Vector4 rotation = {0, 0, 0}) {
  auto node = std::make_shared<TreeNode>();
  node->setPosition(position);
  node->setRotation(rotation);
  node->beamRadius = radius;
  node->beamLength = length;
  node->setMeshReady(true);
  return node;
}

// World matrices for a hand-built tree, then boxes of diagonal about 3.5 around each centre.
inline void placeTree(TreeNode& root) {
  Matrix4 identity;
  root.updateWorldMatrix(&identity);
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    Vector4 c = object->getWorldPosition();
    object->worldBoxMin = (c - Vector4(1, 1, 1)).xyz();
    object->worldBoxMax = (c + Vector4(1, 1, 1)).xyz();
    for (const auto& child : object->getChildren()) stack.push_back(child.get());
  }
}

// Yaw that turns the local z axis onto the world x axis.
inline Vector4 alongX() { return {0.0f, kPi / 2, 0.0f}; }

}  // namespace arbolux::test
