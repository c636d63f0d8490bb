/*
 * Fits beams into a budget of triangle units: projected radii are counting-sorted into logarithmic
 * buckets, then walked from large to small, each beam stepping down through coarser shapes until
 * its cost fits or it becomes a point. Within a bucket beams go by index, so larger comes first
 * only to a quarter octave.
 */
#include "render/draw_budget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace arbolux {

namespace {
// Buckets of a quarter octave from 2^-8 px up to 2^24 px.
constexpr int kBucketsPerOctave = 4, kLowestOctave = -8, kBuckets = 128;

int bucketOf(float radius) {
  if (!(radius > 0.0f)) return 0;
  // Radius 1 gives 0 + 32 = 32, radius 6 gives floor(10.34) + 32 = 42. Clamping before the cast
  // keeps an infinite radius from overflowing the int.
  const double b = std::floor(std::log2(static_cast<double>(radius)) * kBucketsPerOctave) -
                   kLowestOctave * kBucketsPerOctave;
  return static_cast<int>(std::clamp(b, 0.0, static_cast<double>(kBuckets - 1)));
}
}  // namespace

BeamShape shapeForRadius(double r) {
  if (!(r >= kPointRadiusBelow)) return BeamShape::point;  // NaN too
  if (r < kSlices3Below) return BeamShape::slices3;
  if (r < kSlices6Below) return BeamShape::slices6;
  if (r < kSlices8Below) return BeamShape::slices8;
  return BeamShape::full;
}

double shapeUnits(BeamShape shape) {
  if (shape == BeamShape::point) return kPointUnits;
  return shapeGeometry(shape).triangles + kInstanceUnits;
}

double chooseShapes(std::span<const float> radii, std::span<const float> fragments, double units,
                    std::span<BeamShape> shapes) {
  std::array<uint32_t, kBuckets + 1> starts{};
  std::vector<uint8_t> buckets(radii.size());
  for (size_t i = 0; i < radii.size(); ++i) {
    buckets[i] = static_cast<uint8_t>(bucketOf(radii[i]));
    // Counted one slot up, so that the running sum below leaves starts[b] at the first place of
    // bucket b.
    ++starts[buckets[i] + 1];
  }
  for (int b = 0; b < kBuckets; ++b) starts[b + 1] += starts[b];
  std::vector<uint32_t> order(radii.size());
  for (size_t i = 0; i < radii.size(); ++i) order[starts[buckets[i]]++] = static_cast<uint32_t>(i);
  // starts[b] is now the end of bucket b; walk from the largest down.
  double spent = 0;
  for (size_t k = order.size(); k-- > 0;) {
    const uint32_t i = order[k];
    const double fill = i < fragments.size() ? kFragmentUnits * fragments[i] : 0.0;
    BeamShape shape = shapeForRadius(radii[i]);
    // Relies on the enumerators running from fine to coarse with point last.
    while (shape != BeamShape::point && spent + shapeUnits(shape) + fill > units)
      shape = static_cast<BeamShape>(static_cast<uint8_t>(shape) + 1);
    if (shape != BeamShape::point) spent += shapeUnits(shape) + fill;
    shapes[i] = shape;
  }
  return spent;
}

}  // namespace arbolux
