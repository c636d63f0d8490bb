#pragma once
// The pick index: the nodes of a built tree in child-list pre-order, each
// with the range of its subtree and a box around the cylinders in it, so that
// a pick can skip every subtree the ray's line cannot meet or that holds
// nothing nearer than the best hit so far. Its picks equal pickNode's over
// the same tree, node for node and bit for bit in the best distance.
//
// The boxes come from each cylinder's eight corners (radius, length and world
// matrix), not from the world boxes. Long child lists are cut into runs of
// siblings with boxes of their own, so that a folder of many files is not
// searched file by file. Entries are in pre-order and each covers the
// contiguous range [its index, end): a walk over them visits the nodes in
// pickNode's order and skips a range with one step.
//
// The line tests keep a margin for the rounding of the cylinder test, whose
// grazing and side-on cases accept lines a little outside the cylinder; less
// of it along a beam's axis than across, so ranges whose beams all lie along
// one world axis are widened less along it. A ray looking into beams end-on
// meets them wherever their cylinders lie; such beams are found by a second
// line through the ray origin along their axis. The beams are grouped by the
// direction of their axis (a built tree has few), so only the groups a ray
// looks along add that line.
//
// The index reads the world matrices and world boxes as they are when it is
// built: build it again after any change to the tree, its placement, its
// matrices or its boxes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "nodes/tree_node.h"

namespace arbolux {

// One step of the pick walk: a node, or a run of consecutive siblings.
struct PickEntry {
  static constexpr uint32_t kIndexBits = 29;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kRunIndex = kIndexMask;  // the index of a run of siblings
  static constexpr uint32_t kCandidate = 1u << 31;   // the node may be picked

  // Around the cylinder of every node in the range whose corners are finite,
  // pickable or not; lo[0] > hi[0] when there is none.
  float lo[3], hi[3];
  uint32_t end;        // the entry after the range
  // The node's index into PickIndex::nodes() (kRunIndex for a run); two bits
  // for the world axis (x, y, z as 1, 2, 3; 0 for none) along which every
  // candidate in the range lies; kCandidate.
  uint32_t bits;

  bool isEmpty() const { return lo[0] > hi[0]; }
  bool isRun() const { return nodeIndex() == kRunIndex; }
  uint32_t nodeIndex() const { return bits & kIndexMask; }
  bool isCandidate() const { return !isRun() && (bits & kCandidate); }
  int alignedAxis() const { return static_cast<int>((bits >> kIndexBits) & 3u) - 1; }  // -1: none
};

// Beams whose axes lie within spread of axis (or of its opposite). Past
// kMaxAxisGroups groups a beam joins the nearest group, widening it.
struct AxisGroup {
  static constexpr size_t kMaxAxisGroups = 32;

  Vector4 axis;
  float spread = 0.0f;
};

class PickIndex {
 public:
  // Indexes root and everything below it; a null root empties the index.
  void build(TreeNode* root);
  void clear();
  TreeNode* root() const { return root_; }

  // pickNode (root(), ...) with the same result and the same best.
  TreeNode* pick(const Vector4& rayOrigin, const Vector4& rayDirection, const Vector4& eye,
                 float& best) const;

  const std::vector<PickEntry>& entries() const { return entries_; }
  // The nodes in pre-order: a node's index is its place in pickNode's order.
  const std::vector<TreeNode*>& nodes() const { return nodes_; }
  const std::vector<AxisGroup>& axisGroups() const { return groups_; }
  size_t memoryBytes() const;

 private:
  friend class PickIndexBuilder;
  friend class PickSearch;

  TreeNode* root_ = nullptr;
  std::vector<PickEntry> entries_;
  std::vector<TreeNode*> nodes_;
  std::vector<AxisGroup> groups_;
  // Candidates whose cylinder has no finite box: tested one by one.
  std::vector<uint32_t> unbounded_;
  float magnitude_ = 0.0f;  // the largest coordinate of any box
  bool tooLarge_ = false;   // more nodes than an entry can number: full searches
};

}  // namespace arbolux
