#pragma once
// The level of detail of retained beams, in one place: what a beam costs,
// the budget of a frame while the view moves and of a share of the full
// picture while it rests, and the cut-offs that choose a beam's shape by its
// size on the viewport. Costs are in triangle units (one 16 x 2 beam is 96;
// a unit is about 110 ns on llvmpipe here).
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/beam_instance.h"

namespace arbolux {

// An instance costs about 2.4 triangles besides its own; a point 1.4; a
// fragment 0.07 (measured on the caps of a folder's files, discs side by
// side whose caps are hidden inside the beam: 85 us a disc of 9,500 pixels);
// a draw call 15.
inline constexpr double kInstanceUnits = 2.4;
inline constexpr double kPointUnits = 1.4;
inline constexpr double kFragmentUnits = 0.07;
inline constexpr double kRangeUnits = 15;
// While moving, every visible beam or collapsed subtree keeps at least a
// point; on top of the points this much goes to the largest beams (about
// 55 ms here, so that a turning frame of a million beams stays near 200 ms).
inline constexpr double kMovingUnits = 500000;
// A share of the full picture drawn in one frame at rest: about 80 ms (so
// that llvmpipe's frames, which vary by a fifth, stay within 150 ms), more
// where many beams are in view (2.8 units a beam, up to about 250 ms), so a
// million beams come to rest in some 37 shares instead of 150, within the
// longer frame such a tree is allowed, and a 300-frame run of them spends
// most of its frames at rest.
inline constexpr double kRefineUnits = 700000;
inline constexpr double kRefineUnitsPerBeam = 2.8;
inline constexpr double kRefineMostUnits = 2800000;
inline double refineShareUnits(size_t beamsInView) {
  const double grown = kRefineUnitsPerBeam * static_cast<double>(beamsInView);
  return grown < kRefineUnits ? kRefineUnits : grown > kRefineMostUnits ? kRefineMostUnits : grown;
}
// Projected radius (px) below which an n-gon's outline stays within half a
// pixel of the circle, r (1 - cos(pi / n)) <= 1/2: 8 slices below 6.57,
// 6 below 3.73, 3 below 1; below half a pixel a beam is a point.
inline constexpr double kSlices8Below = 6.57, kSlices6Below = 3.73, kSlices3Below = 1.0;
inline constexpr double kPointRadiusBelow = 0.5;
// A beam or a whole subtree whose bounding sphere spans under a pixel is
// one point while moving.
inline constexpr double kPointFootprintBelow = 1.0;

// A run of files (a folder's files end to end on its beam) whose files are
// on average shorter than this on the viewport is drawn, while moving, as
// one cylinder over the whole run.
inline constexpr double kRunLengthBelow = 1.0;

// The shape a beam's projected radius asks for.
BeamShape shapeForRadius(double radiusPixels);
// What one beam costs in a shape (a point: kPointUnits).
double shapeUnits(BeamShape shape);
// What a beam drawn in full costs, fragments included.
inline double fullBeamUnits(double fragments) {
  return shapeGeometry(BeamShape::full).triangles + kInstanceUnits + kFragmentUnits * fragments;
}

// Largest radius first, each candidate gets the shape its radius asks for,
// or the finest coarser one the units left still pay for, or a point
// (points are paid for apart: units are what goes on top of them). A
// candidate's fragments (when given) count with every shape of triangles.
// Returns the units spent. O(n): radii are sorted into buckets of a quarter
// octave.
double chooseShapes(std::span<const float> radiusPixels, std::span<const float> fragments,
                    double units, std::span<BeamShape> shapes);

}  // namespace arbolux
