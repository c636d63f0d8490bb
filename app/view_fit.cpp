#include "app/view_fit.h"

#include <algorithm>
#include <cmath>

#include "math/matrix.h"

namespace arbolux {

namespace {

float dot3(const Vector4& a, const float* row) { return a.x * row[0] + a.y * row[1] + a.z * row[2]; }

}  // namespace

// The eye sits at (0, 0, -d) in the view's frame, whose axes are the rows of
// the yaw-pitch rotation (right, up, forward). A corner at (x, y, z) in that
// frame is inside the view when |x| <= (z + d) tan(half width) and
// |y| <= (z + d) tan(half height).
ViewFit fitViewToBox(const Vector4& lo, const Vector4& hi, float yaw, float pitch,
                     const ViewLens& lens, float margin) {
  ViewFit fit;
  fit.lookAt = Vector4((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
  const Matrix4 r = matrixRotationYawPitchRoll(yaw, pitch, 0.0f);
  const float tanY = std::tan(lens.fieldOfView * 0.5f) / margin;
  const float tanX = tanY * lens.aspectRatio;
  float across = 0.0f, nearest = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                    (corner & 4) ? hi.z : lo.z);
    const Vector4 d = p - fit.lookAt;
    const float x = dot3(d, r.m[0]), y = dot3(d, r.m[1]), z = dot3(d, r.m[2]);
    fit.distance = std::max({fit.distance, std::fabs(x) / tanX - z, std::fabs(y) / tanY - z});
    across = std::max({across, std::fabs(x), std::fabs(y)});
    nearest = std::max(nearest, -z);
  }
  fit.distance = std::max(fit.distance, nearest + lens.nearPlane);
  fit.orthoSize = 2.0f * across * margin;
  fit.orthoDistance = nearest * margin + lens.nearPlane;
  return fit;
}

}  // namespace arbolux
