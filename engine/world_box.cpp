/*
 * Carries a local box's corners to world space and takes the box around them. The exact path makes
 * all eight corners, then their minimum and maximum; the provisional one transforms lo and hi
 * alone. No state is kept between calls.
 */
#include "engine/world_box.h"

#include <algorithm>

namespace arbolux {

namespace {

struct Row {
  float v[4];
};

Row scaled(float s, const float* row) { return {{s * row[0], s * row[1], s * row[2], s * row[3]}}; }

Row sum(const Row& a, const Row& b) {
  return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

Vector4 point(const Row& r) { return {r.v[0], r.v[1], r.v[2], r.v[3]}; }

}  // namespace

// Each corner is ((x m0 + y m1) + z m2) + m3, the sum vec4Transform forms,
// with the products shared between corners.
void worldBoxCornersOf(const Vector4& lo, const Vector4& hi, const Matrix4& world,
                       Vector4 corners[8]) {
  // Six scaled rows serve all eight corners. With lo (0, 0, 0), hi (2, 1, 1) and an identity
  // matrix moved by (5, 0, 0), corner 1 is (2, 0, 0, 0) + (5, 0, 0, 1) = (7, 0, 0, 1).
  const Row x0 = scaled(lo.x, world.m[0]), x1 = scaled(hi.x, world.m[0]);
  const Row y0 = scaled(lo.y, world.m[1]), y1 = scaled(hi.y, world.m[1]);
  const Row z0 = scaled(lo.z, world.m[2]), z1 = scaled(hi.z, world.m[2]);
  const Row w = {{world.m[3][0], world.m[3][1], world.m[3][2], world.m[3][3]}};
  const Row x0y0 = sum(x0, y0), x1y0 = sum(x1, y0), x0y1 = sum(x0, y1), x1y1 = sum(x1, y1);
  // Float addition is not associative: adding w before z could change the last bits, and the
  // corners would no longer match vec4Transform.
  corners[0] = point(sum(sum(x0y0, z0), w));
  corners[1] = point(sum(sum(x1y0, z0), w));
  corners[2] = point(sum(sum(x1y0, z1), w));
  corners[3] = point(sum(sum(x0y0, z1), w));
  corners[4] = point(sum(sum(x0y1, z0), w));
  corners[5] = point(sum(sum(x1y1, z0), w));
  corners[6] = point(sum(sum(x1y1, z1), w));
  corners[7] = point(sum(sum(x0y1, z1), w));
}

void boxAroundCorners(const Vector4 corners[8], Vector4* lo, Vector4* hi) {
  // The start values also act as limits: with x = 2e7 in all corners, loX stays 9999999 while hiX
  // becomes 2e7.
  float loX = 9999999.0f, loY = 9999999.0f, loZ = 9999999.0f;
  float hiX = -9999999.0f, hiY = -9999999.0f, hiZ = -9999999.0f;
  for (int i = 0; i < 8; ++i) {
    const Vector4& c = corners[i];
    loX = std::min(loX, c.x);
    loY = std::min(loY, c.y);
    loZ = std::min(loZ, c.z);
    hiX = std::max(hiX, c.x);
    hiY = std::max(hiY, c.y);
    hiZ = std::max(hiZ, c.z);
  }
  *lo = Vector4(loX, loY, loZ);
  *hi = Vector4(hiX, hiY, hiZ);
}

void exactWorldBoxOf(const Vector4& lo, const Vector4& hi, const Matrix4& world, Vector4* outLo,
                     Vector4* outHi) {
  Vector4 corners[8];
  worldBoxCornersOf(lo, hi, world, corners);
  boxAroundCorners(corners, outLo, outHi);
}

// The results are not sorted: a quarter turn about z can carry hi (1, 2, 0) to (-2, 1, 0), leaving
// outLo x at 0, above outHi x.
void provisionalWorldBoxOf(const Vector4& lo, const Vector4& hi, const Matrix4& world,
                           Vector4* outLo, Vector4* outHi) {
  *outLo = vec4Transform(lo, world);
  *outHi = vec4Transform(hi, world);
}

}  // namespace arbolux
