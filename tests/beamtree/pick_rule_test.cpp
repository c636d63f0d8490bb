// The picking rule's parts: the ray-cylinder test on a beam placed and
// turned, and the ray through a pixel (the searches: beam_picking_test.cpp;
// the scene's own pick: tests/app/scene_pick_test.cpp).
#include "beamtree/pick_rule.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace arbolux::test {
namespace {

// Yaw that turns the local z axis onto the world x axis.
constexpr Vector4 kYawOntoX{0.0f, std::numbers::pi_v<float> / 2, 0.0f};

struct BeamCase {
  const char* name;
  Vector4 centre, rotation;
  float radius, length;
  Vector4 origin, direction;
  bool hit;
};

class RayHitsBeamTest : public ::testing::TestWithParam<BeamCase> {};

TEST_P(RayHitsBeamTest, Decides) {
  const BeamCase& c = GetParam();
  Matrix4 world;
  placeInWorld(&world, Matrix4::identity(), c.centre.xyz(), c.rotation.xyz());
  Vector4 d = c.direction;
  d.normalize();
  EXPECT_EQ(rayHitsBeam(pickBeamOf(world, c.radius, c.length), c.origin, d), c.hit);
}

const Vector4 kZero{0, 0, 0};
const Vector4 kAlongZ{0, 0, 1};
const Vector4 kAlongXDir{1, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Beams, RayHitsBeamTest,
    ::testing::Values(
        // Looking into the beam end-on: only the distance from the axis counts.
        BeamCase{"EndOnThroughTheAxis", kZero, kZero, 1, 4, {0, 0, -10}, kAlongZ, true},
        BeamCase{"EndOnWithinTheRadius", kZero, kZero, 1, 4, {0.9f, 0, -10}, kAlongZ, true},
        BeamCase{"EndOnOutsideTheRadius", kZero, kZero, 1, 4, {0.8f, 0.8f, -10}, kAlongZ, false},
        BeamCase{"EndOnWhateverTheLength", kZero, kZero, 1, 0.001f, {0.5f, 0, -10}, kAlongZ, true},
        BeamCase{"NearlyEndOnCountsAsEndOn", kZero, kZero, 1, 0.001f, {0.5f, 0, -1000},
                 {0.01f, 0, 1}, true},
        BeamCase{"JustBelowTheEndOnLimitIsOblique", kZero, kZero, 1, 0.001f, {0.5f, 0, -1000},
                 {0.02f, 0, 1}, false},
        // Side-on: between the end planes, by the distance from the axis.
        BeamCase{"SideOnThroughTheMiddle", kZero, kZero, 1, 4, {-10, 0, 0}, kAlongXDir, true},
        BeamCase{"SideOnInsideTheEnd", kZero, kZero, 1, 4, {-10, 0, 1.9f}, kAlongXDir, true},
        BeamCase{"SideOnBeyondTheEnd", kZero, kZero, 1, 4, {-10, 0, 2.5f}, kAlongXDir, false},
        BeamCase{"SideOnGrazing", kZero, kZero, 1, 4, {-10, 1, 0}, kAlongXDir, true},
        BeamCase{"SideOnPassingAbove", kZero, kZero, 1, 4, {-10, 1.1f, 0}, kAlongXDir, false},
        // Oblique: caps and side.
        BeamCase{"ObliqueThroughBothCaps", kZero, kZero, 1, 4, {0, 0, -10}, {0.05f, 0, 1}, true},
        BeamCase{"ObliqueThroughTheSide", kZero, kZero, 1, 4, {-10, 0, -10}, {1, 0, 1}, true},
        BeamCase{"ObliqueCapThenSide", kZero, kZero, 1, 4, {-4, 0, -10}, {0.5f, 0, 1}, true},
        BeamCase{"ObliqueBeside", kZero, kZero, 1, 4, {-10, 5, -10}, {1, 0, 1}, false},
        BeamCase{"ObliqueOnlyBeyondTheEnd", kZero, kZero, 1, 4, {-10, 0, -5}, {1, 0, 1}, false},
        // The whole line counts, also behind the origin.
        BeamCase{"EndOnBehind", kZero, kZero, 1, 4, {0, 0, 10}, kAlongZ, true},
        BeamCase{"SideOnBehind", kZero, kZero, 1, 4, {10, 0, 0}, kAlongXDir, true},
        BeamCase{"ObliqueBehind", kZero, kZero, 1, 4, {10, 0, 10}, {1, 0, 1}, true},
        // The test runs in the beam's own frame.
        BeamCase{"TurnedBeamWithinItsLength", kZero, kYawOntoX, 1, 4, {1.5f, 0, -10}, kAlongZ,
                 true},
        BeamCase{"TurnedBeamBeyondItsLength", kZero, kYawOntoX, 1, 4, {2.5f, 0, -10}, kAlongZ,
                 false},
        BeamCase{"MovedBeamHit", {5, 0, 0}, kZero, 1, 4, {5, 0.5f, -10}, kAlongZ, true},
        BeamCase{"MovedBeamMissedAtTheOrigin", {5, 0, 0}, kZero, 1, 4, {0, 0, -10}, kAlongZ,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickRayTest, RunsFromTheNearPlaneThroughThePixel) {
  Viewport vp;
  vp.width = 800;
  vp.height = 600;
  const Matrix4 proj = matrixPerspectiveFovLH(0.7853982f, 800.0f / 600.0f, 0.1f, 100.0f);
  const Matrix4 view = matrixLookAtLH({0, 0, -20}, {0, 0, 0}, {0, 1, 0});
  const PickRay ray = pickRayThrough(400, 300, vp, proj, view, Matrix4::identity());
  EXPECT_NEAR(ray.origin.z, -19.9f, 1e-3f);
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
  const PickRay left = pickRayThrough(0, 300, vp, proj, view, Matrix4::identity());
  EXPECT_LT(left.direction.x, 0.0f);  // left-handed: screen left is world -x here
}

}  // namespace
}  // namespace arbolux::test
