#pragma once
// vec4Transform's arithmetic (v x m, row vector, four components), inline for
// the per-object loops of the walks; the products and sums are the same and
// in the same order, so the results are bit for bit those of vec4Transform.
#include "math/matrix.h"

namespace arbolux {

inline Vector4 transformRow(const Vector4& v, const Matrix4& m) {
  Vector4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  return r;
}

}  // namespace arbolux
