#pragma once
// The pick index over the scene's tree nodes (pick_index_core.h): its picks
// equal pickNode's over the same tree, node for node and bit for bit in the
// best distance. A node's position is its place in pickNode's order (a child
// listed twice has two).
//
// The index reads the world matrices and world boxes as they are when it is
// built: build it again after any change to the tree, its placement, its
// matrices or its boxes.
#include <cstddef>
#include <vector>

#include "beamtree/pick_index_core.h"
#include "nodes/tree_node.h"

namespace arbolux {

class PickIndex {
 public:
  // Indexes root and everything below it; a null root empties the index.
  void build(TreeNode* root);
  void clear();
  TreeNode* root() const { return root_; }

  // pickNode (root(), ...) with the same result and the same best.
  TreeNode* pick(const Vector4& rayOrigin, const Vector4& rayDirection, const Vector4& eye,
                 float& best) const;

  const std::vector<PickEntry>& entries() const { return core_.entries(); }
  // The nodes in pre-order: a node's index is its position.
  const std::vector<TreeNode*>& nodes() const { return nodes_; }
  const std::vector<AxisGroup>& axisGroups() const { return core_.axisGroups(); }
  size_t memoryBytes() const;

 private:
  TreeNode* root_ = nullptr;
  std::vector<TreeNode*> nodes_;
  PickIndexCore core_;
};

}  // namespace arbolux
