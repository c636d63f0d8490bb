/*
 * Judges a cylinder by the sphere around its world box: outside the view volume it is left out,
 * under the pixel limit it may go coarse, and where the matrices or the box cannot be judged it is
 * drawn in full. set() must run before judging, since both tests use the volume it stores.
 */
#include "render/draw_detail.h"

#include <algorithm>
#include <cmath>

#include "render/mesh.h"

namespace arbolux {

namespace {

// The sphere through the box's corners; false when the box is not finite.
bool sphereAround(const Vector4& lo, const Vector4& hi, BoundingSphere* sphere) {
  // Widened to double so that sums and squares of large finite floats do not overflow.
  const double low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  double diagonal2 = 0;
  for (int i = 0; i < 3; ++i) {
    sphere->centre[i] = 0.5 * (low[i] + high[i]);
    diagonal2 += (high[i] - low[i]) * (high[i] - low[i]);
  }
  sphere->radius = 0.5 * std::sqrt(diagonal2);
  return std::isfinite(sphere->radius) && std::isfinite(sphere->centre[0]) &&
         std::isfinite(sphere->centre[1]) && std::isfinite(sphere->centre[2]);
}

bool coarsens(const CylinderShape& cylinder) {
  // 2 * 6 * (1 + 1) = 24 faces: a 16 x 2 cylinder with 96 coarsens, a 6 x 1 one would gain
  // nothing.
  static const uint32_t coarseFaces = cylinderFaceCount(kCoarseSlices, kCoarseStacks);
  return cylinder.slices >= kCoarseSlices &&
         cylinderFaceCount(cylinder.slices, cylinder.stacks) > coarseFaces;
}

}  // namespace

void DetailJudge::set(const Matrix4& view, const Matrix4& projection, const Viewport& viewport) {
  volume_.set(view, projection, viewport.width, viewport.height);
}

DrawChoice DetailJudge::judgeCylinder(const CylinderShape& cylinder, const Vector4& lo,
                                      const Vector4& hi) const {
  BoundingSphere sphere;
  if (!volume_.judges() || !sphereAround(lo, hi, &sphere)) return DrawChoice::full;
  if (volume_.outside(sphere)) return DrawChoice::leftOut;
  if (coarsens(cylinder) && volume_.footprintPixels(sphere) < kCoarsePixels)
    return DrawChoice::coarse;
  return DrawChoice::full;
}

void cylinderWorldBox(const Matrix4& world, const CylinderMesh& cylinder, Vector4* lo, Vector4* hi) {
  const float r = std::max(cylinder.radius1(), cylinder.radius2()), half = 0.5f * cylinder.length();
  *lo = Vector4(9999999.0f, 9999999.0f, 9999999.0f);
  *hi = Vector4(-9999999.0f, -9999999.0f, -9999999.0f);
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner pick the signs of x, y and z: corner 5 is (r, -r, half). All eight
    // are needed, as a rotation can make any of them the extreme.
    const Vector4 local(corner & 1 ? r : -r, corner & 2 ? r : -r, corner & 4 ? half : -half);
    const Vector4 p = vec4Transform(local, world);
    *lo = Vector4(std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z));
    *hi = Vector4(std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z));
  }
}

}  // namespace arbolux
