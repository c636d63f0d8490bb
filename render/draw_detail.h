#pragma once
// Which cylinders are drawn, and how finely: decided before a draw is asked
// of the device, on boxes in world space. A cylinder is bounded by the sphere
// around its world box. A sphere wholly outside the view volume cannot give
// a fragment, whatever the projection, so that cylinder is left out; one
// whose footprint on the viewport is under kCoarsePixels is drawn with the
// coarse geometry, which may change at most the one pixel it can reach.
#include <cstdint>

#include "math/matrix.h"
#include "render/view_volume.h"

namespace arbolux {

class CylinderMesh;
struct CylinderShape;

// The coarse geometry of a cylinder: a hexagonal prism with its caps.
constexpr uint16_t kCoarseSlices = 6, kCoarseStacks = 1;
// Cylinders whose bounding sphere spans less than a pixel on the viewport
// (in width and in height) are drawn coarse. Such a footprint holds at most
// one pixel centre, so at most one pixel can change per cylinder; the
// outlines of the 16-gon and the hexagon both lie between the radius and
// cos(pi / 6) of it, so they part by at most 0.07 px there, and the area
// they cover differently is under 0.16 px^2 (0.62 r^2 at r = 1/2 px).
constexpr double kCoarsePixels = 1.0;

enum class DrawChoice : uint8_t { leftOut, coarse, full };

class DetailJudge {
 public:
  // For draws under view x projection on the viewport.
  void set(const Matrix4& view, const Matrix4& projection, const Viewport& viewport);
  // False under degenerate matrices (the zero projection of the first
  // frames): then every cylinder is drawn in full.
  bool judges() const { return volume_.judges(); }
  // A cylinder whose world box is lo..hi (the box must hold the cylinder).
  // Only cylinders of at least the coarse slices and of more faces than the
  // coarse geometry are drawn coarse (the bound on the outline holds for them).
  DrawChoice judgeCylinder(const CylinderShape& cylinder, const Vector4& lo,
                           const Vector4& hi) const;

 private:
  ViewVolume volume_;
};

// The box around the cylinder's local box (the larger end radius across, the
// length along local z) carried to world space by world.
void cylinderWorldBox(const Matrix4& world, const CylinderMesh& cylinder, Vector4* lo, Vector4* hi);

}  // namespace arbolux
