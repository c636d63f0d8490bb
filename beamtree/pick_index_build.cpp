// Building the pick index: one walk over the positions in pre-order, on an
// explicit stack (trees may be 10,000 levels deep), emitting an entry per
// beam and per run of siblings and closing each range with the union of its
// boxes. Each position's children are listed once, on a stack of lists that
// holds those of the positions open: linear in the tree's size.
#include <algorithm>
#include <cmath>

#include "beamtree/pick_index_core.h"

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

float component(const Vector4& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// The box around the cylinder's eight world-space corners: the centre plus
// and minus the absolute images of the half axes.
bool cylinderBox(const PickBeam& beam, float* lo, float* hi) {
  const float r = beam.radius, h = 0.5f * beam.length;
  bool bounded = true;
  for (int k = 0; k < 3; ++k) {
    const float e = std::fabs(r * component(beam.axisX, k)) +
                    std::fabs(r * component(beam.axisY, k)) +
                    std::fabs(h * component(beam.axisZ, k));
    lo[k] = component(beam.centre, k) - e;
    hi[k] = component(beam.centre, k) + e;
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

// The runs pushRange makes of count children, at every level.
size_t runsOf(size_t count) {
  if (count <= kRunLength) return 0;
  size_t step = kRunLength;
  while (step * kRunLength < count) step *= kRunLength;
  const size_t rest = count % step;
  return count / step * (1 + runsOf(step)) + (rest ? 1 + runsOf(rest) : 0);
}

// The entries of an index of tree: a position each, and the runs.
size_t entriesOf(const PickTree& tree) {
  size_t entries = tree.size();
  for (uint32_t p = 0; p < tree.size(); ++p) {
    size_t children = 0;
    for (uint32_t c = p + 1, end = tree.end(p); c < end; c = tree.end(c)) ++children;
    entries += runsOf(children);
  }
  return entries;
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
  PickIndexBuilder(PickIndexCore& index, const PickTree& tree) : index_(index), tree_(tree) {}

  void run() {
    tasks_.push_back({Task::kNode, 0, 0});
    while (!tasks_.empty()) {
      const Task task = tasks_.back();
      tasks_.pop_back();
      switch (task.kind) {
        case Task::kNode:
          openNode(task.first);
          pushChildren(task.first);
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
        case Task::kCloseNode:
          close();
          children_.resize(task.first);
          break;
      }
    }
  }

 private:
  struct Task {
    // kNode: position first; kRange: the children children_[first, last);
    // kCloseNode: the node's children start at children_[first].
    enum Kind { kNode, kRange, kRun, kClose, kCloseNode } kind;
    uint32_t first, last;
  };

  void pushChildren(uint32_t p) {
    const auto mark = static_cast<uint32_t>(children_.size());
    for (uint32_t c = p + 1, end = tree_.end(p); c < end; c = tree_.end(c)) children_.push_back(c);
    tasks_.push_back({Task::kCloseNode, mark, 0});
    tasks_.push_back({Task::kRange, mark, static_cast<uint32_t>(children_.size())});
  }

  // The children first..last of a node, in order: one by one when few,
  // else as runs, each opened before and closed after its own range.
  void pushRange(const Task& range) {
    const size_t count = range.last - range.first;
    if (count <= kRunLength) {
      for (uint32_t i = range.last; i-- > range.first;)
        tasks_.push_back({Task::kNode, children_[i], 0});
      return;
    }
    size_t step = kRunLength;
    while (step * kRunLength < count) step *= kRunLength;
    for (uint32_t end = range.last; end > range.first;) {
      const auto begin = static_cast<uint32_t>(end - std::min<size_t>(step, end - range.first));
      tasks_.push_back({Task::kClose, 0, 0});
      tasks_.push_back({Task::kRange, begin, end});
      tasks_.push_back({Task::kRun, 0, 0});
      end = begin;
    }
  }

  void openNode(uint32_t p) {
    PickEntry& entry = open(p);
    PickBeam beam;
    const bool bounded = tree_.cylinder(p, &beam) && cylinderBox(beam, entry.lo, entry.hi);
    if (!bounded) emptyBox(entry);
    if (!tree_.pickable(p)) return;
    if (!bounded) {
      index_.unbounded_.push_back(p);
      return;
    }
    entry.bits |= PickEntry::kCandidate;
    joinAxisGroup(beam.axisZ);
    open_.back().axis = worldAxisOf(beam.axisZ);
  }

  PickEntry& open(uint32_t position) {
    open_.push_back({static_cast<uint32_t>(index_.entries_.size()), kNoCandidate});
    PickEntry& entry = index_.entries_.emplace_back();
    emptyBox(entry);
    entry.end = 0;
    entry.bits = position;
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

  PickIndexCore& index_;
  const PickTree& tree_;
  std::vector<Task> tasks_;
  std::vector<OpenEntry> open_;     // outermost first
  std::vector<uint32_t> children_;  // the children of the open positions, outermost first
  size_t lastGroup_ = 0;
};

void PickIndexCore::clear() {
  size_ = 0;
  entries_ = {};
  groups_ = {};
  unbounded_ = {};
  pickable_ = {};
  magnitude_ = 0.0f;
  tooLarge_ = false;
}

void PickIndexCore::build(const PickTree& tree) {
  clear();
  try {
    fill(tree);
  } catch (...) {
    clear();  // nothing half made is searched
    throw;
  }
}

void PickIndexCore::fill(const PickTree& tree) {
  size_ = tree.size();
  if (size_ == 0) return;
  if (size_ >= PickEntry::kRunIndex) {
    // Positions an entry cannot number: only the filters, for full searches.
    tooLarge_ = true;
    pickable_.assign((size_ + 63) / 64, 0);
    for (size_t p = 0; p < size_; ++p)
      if (tree.pickable(static_cast<uint32_t>(p))) pickable_[p >> 6] |= uint64_t{1} << (p & 63);
    return;
  }
  // Reserved exactly: no second copy of the entries at the peak.
  entries_.reserve(entriesOf(tree));
  PickIndexBuilder(*this, tree).run();
  unbounded_.shrink_to_fit();
  const PickEntry& all = entries_.front();
  if (!all.isEmpty())
    for (int k = 0; k < 3; ++k)
      magnitude_ = std::max({magnitude_, std::fabs(all.lo[k]), std::fabs(all.hi[k])});
}

size_t PickIndexCore::memoryBytes() const {
  return sizeof(*this) + entries_.capacity() * sizeof(PickEntry) +
         groups_.capacity() * sizeof(AxisGroup) + unbounded_.capacity() * sizeof(uint32_t) +
         pickable_.capacity() * sizeof(uint64_t);
}

}  // namespace arbolux
