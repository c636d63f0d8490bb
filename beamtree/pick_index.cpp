/*
 * Lets the position-based pick core search a tree of scene nodes. A build lists the nodes in
 * pre-order with their subtrees' ends, and the core indexes the positions; a pick reads the beams
 * through the same list and turns the position found back into its node. The nodes are held as
 * plain pointers, so they must outlive the picks.
 */
#include "beamtree/pick_index.h"

#include <cstdint>

#include "beamtree/picking.h"

namespace arbolux {
namespace {

// The nodes as positions; their subtrees' ends only while the index is built.
class NodePositions final : public PickTree {
 public:
  // Both vectors are held by reference. A pick leaves out ends, since the core then takes this as
  // PickCylinders, which has no end().
  explicit NodePositions(const std::vector<TreeNode*>& nodes,
                         const std::vector<uint32_t>* ends = nullptr)
      : nodes_(nodes), ends_(ends) {}
  bool cylinder(uint32_t p, PickBeam* beam) const override {
    *beam = pickBeamOf(*nodes_[p]);
    return true;
  }
  size_t size() const override { return nodes_.size(); }
  uint32_t end(uint32_t p) const override { return (*ends_)[p]; }
  bool pickable(uint32_t p) const override { return passesPickFilters(*nodes_[p]); }

 private:
  const std::vector<TreeNode*>& nodes_;
  const std::vector<uint32_t>* ends_;
};

// pickNode's walk, writing down the nodes in its order and where each one's
// subtree ends.
void listNodes(TreeNode& root, std::vector<TreeNode*>* nodes, std::vector<uint32_t>* ends) {
  struct Step {
    TreeNode* node;  // null: close position closes
    uint32_t closes;
  };
  std::vector<Step> stack{{&root, 0}};
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (!step.node) {
      (*ends)[step.closes] = static_cast<uint32_t>(nodes->size());
      continue;
    }
    const auto position = static_cast<uint32_t>(nodes->size());
    nodes->push_back(step.node);
    ends->push_back(0);
    // Pushed before the children, so it is popped after the whole subtree, when the list's size is
    // the end. For a root with children a and b, and c below a, the order is root, a, c, b and the
    // ends are 4, 3, 3, 4.
    stack.push_back({nullptr, position});
    const auto& children = step.node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      // pickNode searches only children that are tree nodes.
      if (auto* child = dynamic_cast<TreeNode*>(it->get())) stack.push_back({child, 0});
    }
  }
}

}  // namespace

void PickIndex::clear() {
  root_ = nullptr;
  nodes_ = {};
  core_.clear();
}

void PickIndex::build(TreeNode* root) {
  clear();
  root_ = root;
  if (!root) return;
  std::vector<uint32_t> ends;
  listNodes(*root, &nodes_, &ends);
  nodes_.shrink_to_fit();
  core_.build(NodePositions(nodes_, &ends));
}

TreeNode* PickIndex::pick(const Vector4& rayOrigin, const Vector4& rayDirection, const Vector4& eye,
                          float& best) const {
  const uint32_t p = core_.pick(NodePositions(nodes_), rayOrigin, rayDirection, eye, best);
  return p == PickIndexCore::kNone ? nullptr : nodes_[p];
}

size_t PickIndex::memoryBytes() const {
  // The size of core_ is taken off once because its own memoryBytes() counts it again.
  return sizeof(*this) - sizeof(core_) + core_.memoryBytes() +
         nodes_.capacity() * sizeof(TreeNode*);
}

}  // namespace arbolux
