// What the view volume makes of spheres: outside or not, footprint in pixels
// (no GL context needed).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "render/view_volume.h"

namespace arbolux::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Matrix4 camera() { return matrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}); }
Matrix4 perspective() { return matrixPerspectiveFovLH(kPi / 2, 1.0f, 1.0f, 100.0f); }
Matrix4 orthographic() { return matrixOrthoLH(4.0f, 4.0f, 1.0f, 100.0f); }

// Camera at z = -5 looking along +z: view depth is z + 5, the near plane at
// depth 1, the far plane at 100. The perspective sees |x|, |y| <= depth; the
// orthographic view |x|, |y| <= 2.
TEST(ViewVolume, SpheresWhollyBeyondOnePlaneAreOutside) {
  // A sphere is outside when its centre lies further past one plane than its radius. For "below",
  // y = -9 at depth 5 is (9 - 5) / sqrt(2) = 2.83 past the plane, more than 2. For "around the
  // eye", depth 0 is 1 short of the near plane, less than 1.5, so it stays. Over the far plane,
  // depth 109 less 10 is 99, still within 100.
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 centre;
    double radius;
    bool outside;
  };
  const Case cases[] = {
      {"centre of the view", false, {0, 0, 0}, 0.1, false},
      {"far to the right", false, {20, 0, 0}, 1, true},
      {"reaching in from the right", false, {5.5f, 0, 0}, 1, false},  // 0.35 beyond x = depth
      {"just beyond the right", false, {7, 0, 0}, 1, true},           // 1.41 beyond
      {"below", false, {0, -9, 0}, 2, true},
      {"behind the eye", false, {0, 0, -8}, 1, true},
      {"around the eye", false, {0, 0, -5}, 1.5, false},
      {"in front of the near plane", false, {0, 0, -4.5f}, 0.4, true},
      {"reaching over the far plane", false, {0, 0, 104}, 10, false},
      {"beyond the far plane", false, {0, 0, 200}, 10, true},
      {"ortho: reaching in from the right", true, {2.5f, 0, 0}, 1, false},
      {"ortho: right", true, {3.5f, 0, 0}, 1, true},
      {"ortho: top", true, {0, 3.2f, 40}, 1, true},
      {"ortho: wide but far off", true, {0, 30, 40}, 20, true},
      {"ortho: in front of the near plane", true, {0, 0, -4.5f}, 0.4, true},
      {"ortho: far away inside", true, {1.9f, -1.9f, 90}, 0.01, false},
  };
  for (const Case& c : cases) {
    ViewVolume volume;
    volume.set(camera(), c.orthographic ? orthographic() : perspective(), 64, 64);
    ASSERT_TRUE(volume.judges()) << c.name;
    BoundingSphere s{{c.centre.x, c.centre.y, c.centre.z}, c.radius};
    EXPECT_EQ(volume.outside(s), c.outside) << c.name;
  }
}

TEST(ViewVolume, JudgesNothingUnderDegenerateMatrices) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each matrix spoils one thing: a NaN in the view's translation, an infinite x scale, and a view
  // whose third column, the one that gives depth, is zero.
  Matrix4 nanView = camera(), infProjection = perspective(), flatView = camera();
  nanView.m[3][2] = nan;
  infProjection.m[0][0] = inf;
  for (auto& row : flatView.m) row[2] = 0;  // every point at one depth
  struct Case {
    const char* name;
    Matrix4 view, projection;
  };
  const Case cases[] = {{"zero projection", camera(), Matrix4::zero()},
                        {"NaN in the view", nanView, perspective()},
                        {"infinite projection", camera(), infProjection},
                        {"flat view", flatView, perspective()}};
  // At x = 1000 and depth 5 a working volume would call this sphere outside. One that cannot judge
  // has to keep it and give an infinite footprint, so it is neither dropped nor taken for small.
  BoundingSphere farAway{{1000, 0, 0}, 1};
  for (const Case& c : cases) {
    ViewVolume volume;
    volume.set(c.view, c.projection, 64, 64);
    EXPECT_FALSE(volume.judges()) << c.name;
    EXPECT_FALSE(volume.outside(farAway)) << c.name;
    EXPECT_TRUE(std::isinf(volume.footprintPixels(farAway))) << c.name;
  }
}

// Points on the sphere projected to the viewport: the footprint must hold
// them all, and stay close for small spheres.
TEST(ViewVolume, FootprintBoundsTheProjectedSphere) {
  struct Case {
    const char* name;
    bool orthographic;
    int width, height;
    Vector3 centre;
    float radius;
  };
  const Case cases[] = {
      {"small, centred", false, 64, 64, {0, 0, 10}, 0.1f},
      {"small, off-centre, wide viewport", false, 128, 64, {6, -4, 10}, 0.1f},
      {"large, near", false, 64, 64, {0.5f, 0.5f, -2}, 1.0f},
      {"ortho, small", true, 64, 64, {1, 1, 30}, 0.02f},
      {"ortho, tall viewport", true, 32, 96, {-1, 0, 3}, 0.5f},
  };
  for (const Case& c : cases) {
    // The perspective follows the viewport's shape, while the orthographic view stays 4 by 4. On
    // 32 by 96 pixels a unit is then 8 pixels across and 24 down, so a radius of 0.5 measures 8 by
    // 24 and the footprint has to cover the 24.
    float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    Matrix4 projection =
        c.orthographic ? orthographic() : matrixPerspectiveFovLH(kPi / 2, aspect, 1.0f, 100.0f);
    ViewVolume volume;
    volume.set(camera(), projection, c.width, c.height);
    Viewport vp{0, 0, c.width, c.height, 0.0f, 1.0f};
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    const int n = 4000;
    for (int i = 0; i < n; ++i) {  // a Fibonacci lattice on the sphere
      // z takes the middles of n equal steps from 1 to -1 and reaches neither end, so the root is
      // of a positive number; turning by the golden angle spreads the points evenly.
      float z = 1.0f - 2.0f * (i + 0.5f) / n, ring = std::sqrt(1.0f - z * z);
      float phi = static_cast<float>(i) * kPi * (3.0f - std::sqrt(5.0f));
      Vector3 p(c.centre.x + c.radius * ring * std::cos(phi),
                c.centre.y + c.radius * ring * std::sin(phi), c.centre.z + c.radius * z);
      Vector3 s = vec3Project(p, vp, projection, camera(), Matrix4{});
      lo[0] = std::min(lo[0], s.x), hi[0] = std::max(hi[0], s.x);
      lo[1] = std::min(lo[1], s.y), hi[1] = std::max(hi[1], s.y);
    }
    double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    double footprint = volume.footprintPixels({{c.centre.x, c.centre.y, c.centre.z}, c.radius});
    // Samples can only fall short of the true extent, so the lower bound has no tolerance. The
    // limit of 5 percent above is for small spheres only: radius 0.1 at depth 15 spans about 0.43
    // pixels.
    EXPECT_GE(footprint, extent) << c.name;
    if (c.radius < 0.2f) {
      EXPECT_LE(footprint, extent * 1.05) << c.name;
    }
  }
  ViewVolume volume;
  volume.set(camera(), perspective(), 64, 64);
  // At depth 1 a radius of 0.9 comes as near as depth 0.1, in front of the near plane yet still
  // finite. With 1.1 it reaches depth -0.1, where the projection has no bound.
  EXPECT_FALSE(std::isinf(volume.footprintPixels({{0, 0, -4}, 0.9})));
  EXPECT_TRUE(std::isinf(volume.footprintPixels({{0, 0, -4}, 1.1})));  // reaches the eye plane
}

}  // namespace
}  // namespace arbolux::test
