// Which cylinders are left out and which drawn coarse, judged on world boxes
// (no GL context needed).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/draw_detail.h"
#include "render/mesh.h"

namespace arbolux::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Sets only the diagonal and counts on a default Matrix4 being the identity.
Matrix4 scaling(float x, float y, float z) {
  Matrix4 m;
  m.m[0][0] = x;
  m.m[1][1] = y;
  m.m[2][2] = z;
  return m;
}

// The cast is unchecked, so pass only a non-null result of createCylinder; the reference lasts as
// long as the mesh.
const CylinderMesh& asCylinder(const std::unique_ptr<Mesh>& mesh) {
  return static_cast<const CylinderMesh&>(*mesh);
}

TEST(DetailJudge, TheCylindersWorldBoxHoldsEveryVertex) {
  Matrix4 shear;
  shear.m[2][0] = 1.5f;  // x' = x + 1.5 z
  const struct {
    const char* name;
    Matrix4 world;
  } cases[] = {
      {"identity", Matrix4{}},
      {"turned, scaled, moved",
       scaling(2, 2, 2) * matrixRotationYawPitchRoll(0.4f, 1.1f, -0.3f) * matrixTranslation(3, -1, 7)},
      {"unequal axes", scaling(0.5f, 3, 1) * matrixRotationYawPitchRoll(kPi / 2, 0, 0)},
      {"sheared", shear * matrixTranslation(1, 2, 3)},
  };
  auto mesh = createCylinder(0.5f, 0.3f, 2.0f, 16, 2);
  // Each vertex goes through the same world matrix and has to land in the box. The comparisons
  // have no tolerance, so a box too small by one rounding step fails, while one that is too large
  // passes.
  for (const auto& c : cases) {
    Vector4 lo, hi;
    cylinderWorldBox(c.world, asCylinder(mesh), &lo, &hi);
    const auto* v = static_cast<const float*>(mesh->lockVertexBuffer(0));
    // Six floats a vertex, position then normal, so the step skips the normal.
    for (uint32_t i = 0; i < mesh->numVertices(); ++i, v += 6) {
      const Vector4 p = vec4Transform(Vector4(v[0], v[1], v[2], 1.0f), c.world);
      EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z) << c.name << ", vertex " << i;
      EXPECT_TRUE(p.x <= hi.x && p.y <= hi.y && p.z <= hi.z) << c.name << ", vertex " << i;
    }
    mesh->unlockVertexBuffer();
  }
}

// Camera at z = -5 looking along +z, near plane at depth 1, far plane at 100,
// 64 x 64 pixels: the view at depth d is 2d wide.
TEST(DetailJudge, LeavesOutWhatLiesOutsideAndCoarsensWhatSpansUnderAPixel) {
  const Matrix4 view = matrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  const Matrix4 perspective = matrixPerspectiveFovLH(kPi / 2, 1.0f, 1.0f, 100.0f);
  const Viewport viewport{0, 0, 64, 64, 0.0f, 1.0f};
  // Depth is at.z + 5. At z = 60 the view is 130 wide on 64 pixels, about 2 units each, so a beam
  // 0.1 wide stays far below a pixel and goes coarse, but not with the 6 or 4 slices of the two
  // cases after it. At x = 5.2 a radius of 0.5 starts at 4.7, within the 5 seen at that depth, so
  // the beam is kept.
  const struct {
    const char* name;
    float radius, length;
    uint16_t slices, stacks;
    Vector3 at;
    DrawChoice expected;
  } cases[] = {
      {"in view", 0.5f, 1, 16, 2, {0, 0, 0}, DrawChoice::full},
      {"far to the right", 0.5f, 1, 16, 2, {50, 0, 0}, DrawChoice::leftOut},
      {"behind the eye", 0.5f, 1, 16, 2, {0, 0, -20}, DrawChoice::leftOut},
      {"beyond the far plane", 0.5f, 1, 16, 2, {0, 0, 500}, DrawChoice::leftOut},
      {"across the right edge", 0.5f, 1, 16, 2, {5.2f, 0, 0}, DrawChoice::full},
      {"a tenth of a pixel, far off", 0.05f, 0.1f, 16, 2, {0, 0, 60}, DrawChoice::coarse},
      {"a tenth of a pixel, already the prism", 0.05f, 0.1f, 6, 1, {0, 0, 60}, DrawChoice::full},
      {"a tenth of a pixel, fewer slices", 0.05f, 0.1f, 4, 3, {0, 0, 60}, DrawChoice::full},
      {"two pixels, far off", 1.0f, 1.0f, 16, 2, {0, 0, 60}, DrawChoice::full},
  };
  DetailJudge judge;
  judge.set(view, perspective, viewport);
  ASSERT_TRUE(judge.judges());
  // Without a usable projection judges() is false and each case has to come back full, even those
  // the other judge leaves out: the fallback is to draw too much.
  DetailJudge blind;  // the zero projection of the first frames
  blind.set(view, Matrix4::zero(), viewport);
  EXPECT_FALSE(blind.judges());
  for (const auto& c : cases) {
    auto mesh = createCylinder(c.radius, c.radius, c.length, c.slices, c.stacks);
    Vector4 lo, hi;
    cylinderWorldBox(matrixTranslation(c.at.x, c.at.y, c.at.z), asCylinder(mesh), &lo, &hi);
    EXPECT_EQ(judge.judgeCylinder(asCylinder(mesh).shape(), lo, hi), c.expected) << c.name;
    EXPECT_EQ(blind.judgeCylinder(asCylinder(mesh).shape(), lo, hi), DrawChoice::full) << c.name;
  }
}

}  // namespace
}  // namespace arbolux::test
