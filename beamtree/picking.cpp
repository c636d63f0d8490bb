#include "beamtree/picking.h"

#include <vector>

namespace arbolux {

PickBeam pickBeamOf(const TreeNode& node) {
  return pickBeamOf(*node.getWorld(), node.beamRadius, node.beamLength);
}

bool passesPickFilters(const TreeNode& node) {
  // A beam whose cylinder was never made is not drawn, so it cannot be pointed at.
  return node.isMeshReady() && passesPickFilters(node.beamRadius, node.beamLength,
                                                 node.getWorldBoxMin(), node.getWorldBoxMax());
}

TreeNode* pickNode(TreeNode* node, const Vector4& rayOrigin, const Vector4& rayDirection,
                   const Vector4& eye, float& best) {
  // Because best only decreases, the recursive search's answer is the last
  // improving node in pre-order; the stack visits the nodes in that order.
  TreeNode* found = nullptr;
  // Kept between calls: picking runs every frame and need not allocate.
  thread_local std::vector<TreeNode*> stack;
  stack.clear();
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    TreeNode* current = stack.back();
    stack.pop_back();
    if (passesPickFilters(*current) &&
        lowersBest(pickBeamOf(*current), rayOrigin, rayDirection, eye, best))
      found = current;
    const auto& children = current->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto* child = dynamic_cast<TreeNode*>(it->get())) stack.push_back(child);
    }
  }
  return found;
}

bool rayHitsBeam(const TreeNode& node, const Vector4& rayOrigin, const Vector4& rayDirection) {
  return rayHitsBeam(pickBeamOf(node), rayOrigin, rayDirection);
}

}  // namespace arbolux
