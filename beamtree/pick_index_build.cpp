// Building the pick index: one walk over the tree in pickNode's order, on an
// explicit stack (trees may be 10,000 levels deep), emitting an entry per node
// and per run of siblings and closing each range with the union of its boxes.
#include <algorithm>
#include <cmath>

#include "beamtree/pick_index.h"
#include "beamtree/picking.h"

namespace arbolux {
namespace {

// A child list longer than this is cut into runs of this many children, or
// of its square, its cube ... (at most this many runs), each cut again.
constexpr size_t kRunLength = 8;
// Axes closer than this (as vectors of length 1) share a group; an axis as
// close to a world axis lies along it.
constexpr float kSameAxis = 1e-3f;
// The world axis along which every candidate of a range lies, or one of these.
constexpr int kNoCandidate = -2;
constexpr int kMixedAxes = -1;
// Boxes beyond this are left to the one-by-one test, so that no sum of
// coordinates and margins in the search can overflow.
constexpr float kLargestCoordinate = 1e18f;

bool isBounded(float v) { return std::fabs(v) <= kLargestCoordinate; }  // false for NaN

// The box around the cylinder's eight world-space corners: the centre plus
// and minus the absolute images of the half axes.
bool cylinderBox(const TreeNode& node, float* lo, float* hi) {
  const Matrix4& m = *node.getWorld();
  const float r = node.beamRadius, h = 0.5f * node.beamLength;
  bool bounded = true;
  for (int k = 0; k < 3; ++k) {
    const float e = std::fabs(r * m.m[0][k]) + std::fabs(r * m.m[1][k]) + std::fabs(h * m.m[2][k]);
    lo[k] = m.m[3][k] - e;
    hi[k] = m.m[3][k] + e;
    bounded = bounded && isBounded(lo[k]) && isBounded(hi[k]);
  }
  return bounded;
}

void emptyBox(PickEntry& entry) {
  for (int k = 0; k < 3; ++k) {
    entry.lo[k] = INFINITY;
    entry.hi[k] = -INFINITY;
  }
}

int worldAxisOf(Vector4 axis) {
  axis.normalize();
  const float c[3] = {std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
  const int k = c[0] >= c[1] && c[0] >= c[2] ? 0 : c[1] >= c[2] ? 1 : 2;
  // |axis - e_k|^2 = 2 - 2 c[k] for the nearer of e_k and -e_k; false for NaN.
  return 2.0f - 2.0f * c[k] <= kSameAxis * kSameAxis ? k : kMixedAxes;
}

int mergeAxes(int a, int b) {
  if (a == kNoCandidate) return b;
  if (b == kNoCandidate) return a;
  return a == b ? a : kMixedAxes;
}

void mergeBox(PickEntry& into, const PickEntry& from) {
  if (from.isEmpty()) return;
  for (int k = 0; k < 3; ++k) {
    into.lo[k] = std::min(into.lo[k], from.lo[k]);
    into.hi[k] = std::max(into.hi[k], from.hi[k]);
  }
}

}  // namespace

class PickIndexBuilder {
 public:
  explicit PickIndexBuilder(PickIndex& index) : index_(index) {}

  void run(TreeNode& root) {
    tasks_.push_back({Task::kNode, &root, 0, 0});
    while (!tasks_.empty()) {
      const Task task = tasks_.back();
      tasks_.pop_back();
      switch (task.kind) {
        case Task::kNode:
          openNode(*task.node);
          tasks_.push_back({Task::kClose, nullptr, 0, 0});
          tasks_.push_back({Task::kRange, task.node, 0, task.node->getChildren().size()});
          break;
        case Task::kRange:
          pushRange(task);
          break;
        case Task::kRun:
          open(PickEntry::kRunIndex);
          break;
        case Task::kClose:
          close();
          break;
      }
    }
  }

 private:
  struct Task {
    enum Kind { kNode, kRange, kRun, kClose } kind;
    TreeNode* node;  // kNode: the node; kRange: the parent
    size_t first, last;
  };

  // The children first..last of a node, in order: one by one when few,
  // else as runs, each opened before and closed after its own range.
  void pushRange(const Task& range) {
    const size_t count = range.last - range.first;
    if (count <= kRunLength) {
      for (size_t i = range.last; i-- > range.first;) {
        // pickNode searches only children that are tree nodes.
        if (auto* child = dynamic_cast<TreeNode*>(range.node->getChildren()[i].get()))
          tasks_.push_back({Task::kNode, child, 0, 0});
      }
      return;
    }
    size_t step = kRunLength;
    while (step * kRunLength < count) step *= kRunLength;
    for (size_t end = range.last; end > range.first;) {
      const size_t begin = end - std::min(step, end - range.first);
      tasks_.push_back({Task::kClose, nullptr, 0, 0});
      tasks_.push_back({Task::kRange, range.node, begin, end});
      tasks_.push_back({Task::kRun, nullptr, 0, 0});
      end = begin;
    }
  }

  void openNode(TreeNode& node) {
    const auto index = static_cast<uint32_t>(index_.nodes_.size());
    if (index >= PickEntry::kRunIndex) index_.tooLarge_ = true;
    index_.nodes_.push_back(&node);
    PickEntry& entry = open(index & PickEntry::kIndexMask);
    const bool bounded = cylinderBox(node, entry.lo, entry.hi);
    if (!bounded) emptyBox(entry);
    if (!passesPickFilters(node)) return;
    if (!bounded) {
      index_.unbounded_.push_back(index);
      return;
    }
    entry.bits |= PickEntry::kCandidate;
    Vector4 axis;
    node.directionToWorld(&axis, Vector4(0.0f, 0.0f, 1.0f));
    joinAxisGroup(axis);
    open_.back().axis = worldAxisOf(axis);
  }

  PickEntry& open(uint32_t node) {
    open_.push_back({static_cast<uint32_t>(index_.entries_.size()), kNoCandidate});
    PickEntry& entry = index_.entries_.emplace_back();
    emptyBox(entry);
    entry.end = 0;
    entry.bits = node;
    return entry;
  }

  void close() {
    const OpenEntry closed = open_.back();
    open_.pop_back();
    PickEntry& entry = index_.entries_[closed.entry];
    entry.end = static_cast<uint32_t>(index_.entries_.size());
    if (closed.axis >= 0)
      entry.bits |= static_cast<uint32_t>(closed.axis + 1) << PickEntry::kIndexBits;
    if (open_.empty()) return;
    mergeBox(index_.entries_[open_.back().entry], entry);
    open_.back().axis = mergeAxes(open_.back().axis, closed.axis);
  }

  void joinAxisGroup(const Vector4& axis) {
    auto& groups = index_.groups_;
    AxisGroup* nearest = nullptr;
    float nearestDistance = INFINITY;
    for (size_t i = 0; i < groups.size(); ++i) {
      AxisGroup& group = groups[(lastGroup_ + i) % groups.size()];
      const float sign = axis.dot(group.axis) < 0.0f ? -1.0f : 1.0f;
      const float distance = (axis - group.axis * sign).length();
      if (distance < nearestDistance) {
        nearest = &group;
        nearestDistance = distance;
      }
      if (distance <= kSameAxis) break;
    }
    if (nearest && (nearestDistance <= kSameAxis || groups.size() >= AxisGroup::kMaxAxisGroups)) {
      nearest->spread = std::max(nearest->spread, nearestDistance);
      lastGroup_ = static_cast<size_t>(nearest - groups.data());
      return;
    }
    groups.push_back({axis, 0.0f});
    lastGroup_ = groups.size() - 1;
  }

  // An entry whose range is not closed yet, with the axis of its candidates so far.
  struct OpenEntry {
    uint32_t entry;
    int axis;
  };

  PickIndex& index_;
  std::vector<Task> tasks_;
  std::vector<OpenEntry> open_;  // outermost first
  size_t lastGroup_ = 0;
};

void PickIndex::clear() {
  root_ = nullptr;
  entries_ = {};
  nodes_ = {};
  groups_ = {};
  unbounded_ = {};
  magnitude_ = 0.0f;
  tooLarge_ = false;
}

void PickIndex::build(TreeNode* root) {
  clear();
  root_ = root;
  if (!root) return;
  PickIndexBuilder(*this).run(*root);
  entries_.shrink_to_fit();
  nodes_.shrink_to_fit();
  const PickEntry& all = entries_.front();
  if (!all.isEmpty())
    for (int k = 0; k < 3; ++k)
      magnitude_ = std::max({magnitude_, std::fabs(all.lo[k]), std::fabs(all.hi[k])});
}

size_t PickIndex::memoryBytes() const {
  return sizeof(*this) + entries_.capacity() * sizeof(PickEntry) +
         nodes_.capacity() * sizeof(TreeNode*) + groups_.capacity() * sizeof(AxisGroup) +
         unbounded_.capacity() * sizeof(uint32_t);
}

}  // namespace arbolux
