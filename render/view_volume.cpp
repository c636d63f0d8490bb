#include "render/view_volume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arbolux {

namespace {

// The vertex stage works in 32-bit floats; a plane distance is trusted only
// beyond this share of the magnitudes that went into it.
constexpr double kRounding = 1e-4;
// Product of row lengths over the determinant (Hadamard's bound) beyond which
// view x projection counts as singular.
constexpr double kSingular = 1e-9;

bool finite(const Matrix4& m) {
  for (const auto& row : m.m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

double length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double determinant(const double m[4][4]) {
  // Laplace expansion over the 2x2 minors of rows 0-1 and rows 2-3.
  auto minor = [&m](int row, int a, int b) {
    return m[row][a] * m[row + 1][b] - m[row][b] * m[row + 1][a];
  };
  const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  const double signs[6] = {1, -1, 1, 1, -1, 1};
  double det = 0;
  for (int i = 0; i < 6; ++i) {
    const int* top = pairs[i];
    const int* bottom = pairs[5 - i];
    det += signs[i] * minor(0, top[0], top[1]) * minor(2, bottom[0], bottom[1]);
  }
  return det;
}

}  // namespace

void ViewVolume::set(const Matrix4& view, const Matrix4& projection, int viewportWidth,
                       int viewportHeight) {
  valid_ = false;
  if (!finite(view) || !finite(projection)) return;
  double m[4][4];
  double hadamard = 1;
  for (int i = 0; i < 4; ++i) {
    double row2 = 0;
    for (int j = 0; j < 4; ++j) {
      m[i][j] = 0;
      for (int k = 0; k < 4; ++k) m[i][j] += static_cast<double>(view.m[i][k]) * projection.m[k][j];
      row2 += m[i][j] * m[i][j];
    }
    hadamard *= std::sqrt(row2);
  }
  double det = determinant(m);
  if (!std::isfinite(det) || !(std::abs(det) > kSingular * hadamard)) return;
  // w + x, w - x, w + y, w - y, z, w - z: weights of the columns x, y, z, w.
  const double weights[6][4] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                {0, -1, 0, 1}, {0, 0, 1, 0},  {0, 0, -1, 1}};
  for (int p = 0; p < 6; ++p) {
    for (int i = 0; i < 4; ++i) {
      planes_[p][i] = 0;
      for (int c = 0; c < 4; ++c) planes_[p][i] += weights[p][c] * m[i][c];
    }
    double norm = length3(planes_[p]);
    if (!(norm > 0) || !std::isfinite(norm)) return;
    for (double& v : planes_[p]) v /= norm;
  }
  const int kept[3] = {0, 1, 3};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4; ++i) columns_[c][i] = m[i][kept[c]];
  halfWidth_ = viewportWidth > 0 ? 0.5 * viewportWidth : 0;
  halfHeight_ = viewportHeight > 0 ? 0.5 * viewportHeight : 0;
  valid_ = true;
}

bool ViewVolume::outside(const BoundingSphere& s) const {
  if (!valid_) return false;
  const double* c = s.centre;
  for (const auto& p : planes_) {
    double x = p[0] * c[0], y = p[1] * c[1], z = p[2] * c[2];
    double distance = x + y + z + p[3];
    double magnitude = std::abs(x) + std::abs(y) + std::abs(z) + std::abs(p[3]) + s.radius;
    double slack = kRounding * magnitude;
    if (distance < -(s.radius + slack)) return true;
  }
  return false;
}

// For a point c + d of the sphere (|d| <= R), with X = x.c, W = w.c:
// (X + x.d) / (W + w.d) - X / W = (x - (X / W) w).d / (W + w.d), at most
// R |x - (X / W) w| / (W - R |w|) in size while W - R |w| > 0.
double ViewVolume::footprintPixels(const BoundingSphere& s) const {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  if (!valid_ || halfWidth_ == 0 || halfHeight_ == 0) return kUnbounded;
  const double* c = s.centre;
  auto at = [c](const double* col) {
    return col[0] * c[0] + col[1] * c[1] + col[2] * c[2] + col[3];
  };
  const double* w = columns_[2];
  double wc = at(w);
  double nearest = wc - s.radius * length3(w);
  if (!(nearest > 0)) return kUnbounded;
  auto halfExtent = [&](const double* col) {
    double t = at(col) / wc;
    const double g[3] = {col[0] - t * w[0], col[1] - t * w[1], col[2] - t * w[2]};
    return s.radius * length3(g) / nearest;
  };
  return 2 * std::max(halfExtent(columns_[0]) * halfWidth_, halfExtent(columns_[1]) * halfHeight_);
}

}  // namespace arbolux
