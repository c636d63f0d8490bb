// The pick through the index: one forward walk over the entries that skips
// every range whose box the line misses, even with a margin, or whose box
// lies farther from the eye than the best hit so far.
//
// The margins: in 32-bit floats the cylinder test accepts a line that grazes
// the side up to about sqrt(14 eps) (|origin - centre| + radius) outside it,
// through the rounding of its discriminant: under 2e-3 of the farthest
// distance from the ray origin to the box (6e-4 seen in random trials).
// Along the axis it errs less: a side-on line may pass an end by 1e-4 of its
// distance, other lines only by rounding. Boxes are widened across the beams
// by kAcrossSlack and along them (where all beams of a range share a world
// axis) by kAlongSlack times that farthest distance, plus kRoundingSlack
// times the largest coordinate for the rounding of the coordinates.
#include <algorithm>
#include <array>
#include <cmath>

#include "beamtree/pick_index_core.h"

namespace arbolux {
namespace {

constexpr float kAcrossSlack = 4e-3f;
constexpr float kAlongSlack = 2e-4f;
constexpr float kSameAxis = 1e-3f;  // the largest tilt of a beam said to lie along a world axis
constexpr float kRoundingSlack = 3e-5f;
constexpr float kMarginFloor = 1e-6f;
constexpr float kDistanceSlack = 1e-5f;  // relative, for the comparison with the best distance
constexpr float kAxisSlack = 1e-5f;      // for dot products of nearly unit vectors
constexpr float kParallel = 1e-30f;      // a smaller direction component counts as 0
constexpr float kLargestInput = 1e18f;

float square(float v) { return v * v; }

float largestCoordinate(const Vector4& v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

bool usable(const Vector4& v) { return largestCoordinate(v) <= kLargestInput; }  // false for NaN

// A whole line against boxes widened by a margin on each axis (slab test).
struct Line {
  float origin[3] = {}, inverse[3] = {};
  bool parallel[3] = {};

  Line() = default;
  Line(const Vector4& o, const Vector4& d) {
    const float od[3][2] = {{o.x, d.x}, {o.y, d.y}, {o.z, d.z}};
    for (int k = 0; k < 3; ++k) {
      origin[k] = od[k][0];
      parallel[k] = std::fabs(od[k][1]) < kParallel;
      inverse[k] = parallel[k] ? 0.0f : 1.0f / od[k][1];
    }
  }

  bool meets(const PickEntry& box, const float* margin) const {
    float near = -INFINITY, far = INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float lo = box.lo[k] - margin[k], hi = box.hi[k] + margin[k];
      if (parallel[k]) {
        if (origin[k] < lo || origin[k] > hi) return false;
        continue;
      }
      float a = (lo - origin[k]) * inverse[k], b = (hi - origin[k]) * inverse[k];
      if (a > b) std::swap(a, b);
      near = std::max(near, a);
      far = std::min(far, b);
      if (near > far) return false;
    }
    return true;
  }
};

struct Margins {
  float m[3];
};

// Distance from p to the farthest point of the box.
float farthestDistance(const PickEntry& box, const Vector4& p) {
  const float c[3] = {p.x, p.y, p.z};
  float sum = 0.0f;
  for (int k = 0; k < 3; ++k)
    sum += square(std::max(std::fabs(c[k] - box.lo[k]), std::fabs(c[k] - box.hi[k])));
  return std::sqrt(sum);
}

float nearestDistanceSquared(const PickEntry& box, const Vector4& p) {
  const float c[3] = {p.x, p.y, p.z};
  float sum = 0.0f;
  for (int k = 0; k < 3; ++k) sum += square(std::max({box.lo[k] - c[k], 0.0f, c[k] - box.hi[k]}));
  return sum;
}

}  // namespace

class PickSearch {
 public:
  PickSearch(const PickIndexCore& index, const PickCylinders& beams, const Vector4& origin,
             const Vector4& direction, const Vector4& eye, float best)
      : index_(index),
        beams_(beams),
        origin_(origin),
        direction_(direction),
        eye_(eye),
        best_(best) {
    const PickEntry& all = index.entries_.front();
    scale_ = std::max({index.magnitude_, largestCoordinate(origin), largestCoordinate(eye)});
    const float reach = farthestDistance(all, origin);
    const float rounding = kRoundingSlack * scale_ + kMarginFloor;
    line_ = Line(origin, direction);
    // Index 0 for ranges of mixed axes, 1 + k for ranges along world axis k;
    // a beam tilted off its world axis carries part of either margin onto the other.
    const float across = kAcrossSlack * reach + rounding, along = kAlongSlack * reach + rounding;
    for (int k = 0; k < 3; ++k) {
      margins_[0].m[k] = across;
      for (int axis = 0; axis < 3; ++axis)
        margins_[1 + axis].m[k] =
            axis == k ? along + kSameAxis * across : across + kSameAxis * along;
    }
    for (const AxisGroup& group : index.groups_) {
      // A beam of the group may be looked into end-on: search along its axis.
      if (std::fabs(group.axis.dot(direction)) + group.spread + kAxisSlack < kEndOnCosine) continue;
      Vector4 axis = group.axis;
      axis.normalize();
      const float m = (group.spread + kAxisSlack) * 2.0f * reach + rounding;
      endOn_[endOnCount_] = Line(origin, axis);
      endOnMargins_[endOnCount_++] = {{m, m, m}};
    }
    updatePruning();
  }

  uint32_t run(float& best) {
    for (uint32_t p : index_.unbounded_) consider(p);
    const std::vector<PickEntry>& entries = index_.entries_;
    for (size_t i = 0; i < entries.size();) {
      const PickEntry& entry = entries[i];
      if (entry.isEmpty() || nearestDistanceSquared(entry, eye_) > pruneBeyond_ ||
          !mayMeet(entry)) {
        i = entry.end;
        continue;
      }
      if (entry.isCandidate()) consider(entry.position());
      ++i;
    }
    if (found_ != PickIndexCore::kNone) best = best_;
    return found_;
  }

 private:
  bool mayMeet(const PickEntry& entry) const {
    if (line_.meets(entry, margins_[entry.alignedAxis() + 1].m)) return true;
    for (size_t g = 0; g < endOnCount_; ++g)
      if (endOn_[g].meets(entry, endOnMargins_[g].m)) return true;
    return false;
  }

  // The full search's test and distance; on equal distances the earlier
  // position wins, as in the full search's order, whatever order the
  // candidates come in.
  void consider(uint32_t p) {
    PickBeam beam;
    if (!beams_.cylinder(p, &beam) || !rayHitsBeam(beam, origin_, direction_)) return;
    const float d = centreDistance(beam, eye_);
    if (d < best_ || (found_ != PickIndexCore::kNone && d == best_ && p < found_)) {
      best_ = d;
      found_ = p;
      updatePruning();
    }
  }

  // A box whose nearest point lies beyond this (squared) holds no centre
  // that could equal or beat best_.
  void updatePruning() {
    pruneBeyond_ = square(best_ * (1.0f + kDistanceSlack) + kDistanceSlack * scale_);
  }

  const PickIndexCore& index_;
  const PickCylinders& beams_;
  Vector4 origin_, direction_, eye_;
  float best_;
  float scale_ = 0.0f;
  float pruneBeyond_ = 0.0f;
  Line line_;
  Margins margins_[4];
  std::array<Line, AxisGroup::kMaxAxisGroups> endOn_;
  std::array<Margins, AxisGroup::kMaxAxisGroups> endOnMargins_;
  size_t endOnCount_ = 0;
  uint32_t found_ = PickIndexCore::kNone;
};

// Every candidate in position order: those of the entries (the unbounded
// ones among them), or those of the bits when there are no entries.
uint32_t PickIndexCore::fullSearch(const PickCylinders& beams, const Vector4& rayOrigin,
                                   const Vector4& rayDirection, const Vector4& eye,
                                   float& best) const {
  uint32_t found = kNone;
  PickBeam beam;
  const auto consider = [&](uint32_t p) {
    if (beams.cylinder(p, &beam) && lowersBest(beam, rayOrigin, rayDirection, eye, best))
      found = p;
  };
  if (tooLarge_) {
    for (size_t p = 0; p < size_; ++p)
      if ((pickable_[p >> 6] >> (p & 63)) & 1u) consider(static_cast<uint32_t>(p));
    return found;
  }
  auto unbounded = unbounded_.begin();
  for (const PickEntry& entry : entries_) {
    if (entry.isRun()) continue;
    const uint32_t p = entry.position();
    const bool isUnbounded = unbounded != unbounded_.end() && *unbounded == p;
    if (isUnbounded) ++unbounded;
    if (entry.isCandidate() || isUnbounded) consider(p);
  }
  return found;
}

uint32_t PickIndexCore::pick(const PickCylinders& beams, const Vector4& rayOrigin,
                             const Vector4& rayDirection, const Vector4& eye, float& best) const {
  if (size_ == 0) return kNone;
  const bool unitDirection = std::fabs(rayDirection.length() - 1.0f) <= 1e-3f;
  if (tooLarge_ || !usable(rayOrigin) || !usable(eye) || !unitDirection)
    return fullSearch(beams, rayOrigin, rayDirection, eye, best);  // outside what the margins cover
  return PickSearch(*this, beams, rayOrigin, rayDirection, eye, best).run(best);
}

}  // namespace arbolux
