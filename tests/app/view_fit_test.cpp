// Fitting the view to a box: every corner lands inside the picture, and the
// fit is tight (some corner touches the margin), from any direction.
#include "app/view_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/matrix.h"

namespace arbolux {
namespace {

constexpr ViewLens kLens{0.7853982f, 1.3333334f, 0.1f};
constexpr float kMargin = 1.05f;

struct Box {
  Vector4 lo, hi;
};

// The largest |x| and |y| of the corners in normalised device coordinates,
// and the nearest corner's depth in front of the eye, as the camera would
// draw them from the fitted view.
struct Seen {
  float ndc = 0.0f;
  float nearestDepth = 1e30f;
};

Seen look(const Box& box, float yaw, float pitch, const Vector4& at, float distance,
          const Matrix4& projection) {
  const Matrix4 m = matrixRotationYawPitchRoll(yaw, pitch, 0.0f) * matrixTranslation(at.x, at.y, at.z);
  const Vector4 eye = vec4Transform(Vector4(0.0f, 0.0f, -distance, 1.0f), m);
  const Matrix4 view = matrixLookAtLH(Vector3{eye.x, eye.y, eye.z}, Vector3{at.x, at.y, at.z},
                                      Vector3{0.0f, 1.0f, 0.0f});
  Seen seen;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 p((corner & 1) ? box.hi.x : box.lo.x, (corner & 2) ? box.hi.y : box.lo.y,
                    (corner & 4) ? box.hi.z : box.lo.z);
    const Vector4 v = vec4Transform(p, view);
    const Vector4 c = vec4Transform(v, projection);
    seen.ndc = std::max({seen.ndc, std::fabs(c.x / c.w), std::fabs(c.y / c.w)});
    seen.nearestDepth = std::min(seen.nearestDepth, v.z);
  }
  return seen;
}

TEST(ViewFit, EveryCornerIsInsideAndTheFitIsTight) {
  const Box boxes[] = {
      {Vector4(-1, -5, -10), Vector4(8, 5, 10)},    // a beam tree's extent
      {Vector4(0, 0, 0), Vector4(1, 1, 1)},          // small, off the origin
      {Vector4(-40, -2, -3), Vector4(40, 2, 3)},     // long and flat
      {Vector4(5, 5, 5), Vector4(5, 5, 5)},          // a point
  };
  const float directions[][2] = {{-1.0471976f, 0.34906587f}, {-1.5707964f, 0.0f}, {0.3f, -1.2f},
                                 {2.5f, 0.8f}};
  const Matrix4 perspective = matrixPerspectiveFovLH(kLens.fieldOfView, kLens.aspectRatio,
                                                     kLens.nearPlane, 1000.0f);
  for (const Box& box : boxes)
    for (const auto& [yaw, pitch] : directions) {
      const ViewFit fit = fitViewToBox(box.lo, box.hi, yaw, pitch, kLens, kMargin);
      EXPECT_FLOAT_EQ(fit.lookAt.x, (box.lo.x + box.hi.x) / 2);
      EXPECT_FLOAT_EQ(fit.lookAt.z, (box.lo.z + box.hi.z) / 2);
      const Seen seen = look(box, yaw, pitch, fit.lookAt, fit.distance, perspective);
      EXPECT_GE(seen.nearestDepth, kLens.nearPlane * 0.999f);
      EXPECT_LE(seen.ndc, 1.0f / kMargin + 1e-4f) << "yaw " << yaw << " box " << box.hi.x;
      if (box.hi.x > box.lo.x) {
        EXPECT_GE(seen.ndc, 1.0f / kMargin - 1e-3f) << "not tight";
      }

      if (box.hi.x == box.lo.x) continue;  // a point has no orthographic size
      const Matrix4 ortho =
          matrixOrthoLH(fit.orthoSize, fit.orthoSize, kLens.nearPlane, 1000.0f);
      const Seen flat = look(box, yaw, pitch, fit.lookAt, fit.orthoDistance, ortho);
      EXPECT_GE(flat.nearestDepth, kLens.nearPlane * 0.999f);
      EXPECT_LE(flat.ndc, 1.0f / kMargin + 1e-4f);
      EXPECT_GE(flat.ndc, 1.0f / kMargin - 1e-3f) << "not tight";
    }
}

}  // namespace
}  // namespace arbolux
