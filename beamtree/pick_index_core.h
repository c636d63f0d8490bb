#pragma once
// What a pick index is, whatever holds the beams: the beams in pick order
// (pre-order, each numbered by its position there), each with the range of
// its subtree and a box around the cylinders in it, so that a pick can skip
// every subtree the ray's line cannot meet or that holds nothing nearer than
// the best hit so far. Its picks equal the full search in position order
// (pick_rule.h's lowersBest over every beam that passes the filters),
// position for position and bit for bit in the best distance.
//
// The boxes come from each cylinder's eight corners (radius, length and world
// matrix), not from the world boxes. Long child lists are cut into runs of
// siblings with boxes of their own, so that a folder of many files is not
// searched file by file. Entries are in pre-order and each covers the
// contiguous range [its index, end): a walk over them visits the beams in
// position order and skips a range with one step.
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
// The index reads the cylinders and filters as they are when it is built:
// build it again after any change to them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "beamtree/pick_rule.h"
#include "math/vector.h"

namespace arbolux {

// One step of the pick walk: a beam, or a run of consecutive siblings.
struct PickEntry {
  static constexpr uint32_t kIndexBits = 29;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kRunIndex = kIndexMask;  // the index of a run of siblings
  static constexpr uint32_t kCandidate = 1u << 31;   // the beam may be picked

  // Around the cylinder of every beam in the range whose corners are finite,
  // pickable or not; lo[0] > hi[0] when there is none.
  float lo[3], hi[3];
  uint32_t end;  // the entry after the range
  // The beam's position (kRunIndex for a run); two bits for the world axis
  // (x, y, z as 1, 2, 3; 0 for none) along which every candidate in the
  // range lies; kCandidate.
  uint32_t bits;

  bool isEmpty() const { return lo[0] > hi[0]; }
  bool isRun() const { return position() == kRunIndex; }
  uint32_t position() const { return bits & kIndexMask; }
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

// The beams a pick reads, by position.
class PickCylinders {
 public:
  // The cylinder at position p; false when p has none (nothing drawn).
  virtual bool cylinder(uint32_t p, PickBeam* beam) const = 0;

 protected:
  ~PickCylinders() = default;
};

// What an index is built from: the positions 0 .. size() - 1 in pre-order,
// each with its subtree [p, end(p)).
class PickTree : public PickCylinders {
 public:
  virtual size_t size() const = 0;
  virtual uint32_t end(uint32_t p) const = 0;
  // The filters of a drawn beam (pick_rule.h's passesPickFilters and
  // whatever else its holder asks); true only where cylinder is.
  virtual bool pickable(uint32_t p) const = 0;

 protected:
  ~PickTree() = default;
};

class PickIndexCore {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Indexes every position of tree. Linear in its size; may throw
  // std::bad_alloc, leaving the index empty.
  void build(const PickTree& tree);
  void clear();

  // The position the full search picks over beams (those the index was built
  // from), with the same best; kNone, best unchanged, when none lowered it.
  uint32_t pick(const PickCylinders& beams, const Vector4& rayOrigin, const Vector4& rayDirection,
                const Vector4& eye, float& best) const;

  const std::vector<PickEntry>& entries() const { return entries_; }
  const std::vector<AxisGroup>& axisGroups() const { return groups_; }
  size_t memoryBytes() const;

 private:
  friend class PickIndexBuilder;
  friend class PickSearch;

  void fill(const PickTree& tree);
  uint32_t fullSearch(const PickCylinders& beams, const Vector4& rayOrigin,
                      const Vector4& rayDirection, const Vector4& eye, float& best) const;

  size_t size_ = 0;
  std::vector<PickEntry> entries_;
  std::vector<AxisGroup> groups_;
  // Candidates whose cylinder has no finite box: tested one by one.
  std::vector<uint32_t> unbounded_;
  float magnitude_ = 0.0f;  // the largest coordinate of any box
  // More positions than an entry can number: no entries but a bit a
  // position that passes the filters, and full searches.
  bool tooLarge_ = false;
  std::vector<uint64_t> pickable_;
};

}  // namespace arbolux
