// Picking: the ray-cylinder test, the nearest-centre search over the tree, and
// the ray through a pixel (the scene's own pick: tests/app/scene_pick_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "beamtree/picking.h"
#include "tests/support/beams.h"

namespace arbolux::test {
namespace {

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
  auto beam = makeBeam(c.centre, c.radius, c.length, c.rotation);
  placeTree(*beam);
  Vector4 d = c.direction;
  d.normalize();
  EXPECT_EQ(rayHitsBeam(*beam, c.origin, d), c.hit);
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
        BeamCase{"TurnedBeamWithinItsLength", kZero, alongX(), 1, 4, {1.5f, 0, -10}, kAlongZ, true},
        BeamCase{"TurnedBeamBeyondItsLength", kZero, alongX(), 1, 4, {2.5f, 0, -10}, kAlongZ, false},
        BeamCase{"MovedBeamHit", {5, 0, 0}, kZero, 1, 4, {5, 0.5f, -10}, kAlongZ, true},
        BeamCase{"MovedBeamMissedAtTheOrigin", {5, 0, 0}, kZero, 1, 4, {0, 0, -10}, kAlongZ,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Eye and ray origin at z = -20, looking along +z through the origin.
struct PickNodeTest : ::testing::Test {
  Vector4 eye{0, 0, -20};
  Vector4 dir{0, 0, 1};
  std::shared_ptr<TreeNode> root = makeBeam({0, 0, 0}, 0, 0);  // never a candidate

  TreeNode* add(TreeNode& parent, std::shared_ptr<TreeNode> child) {
    parent.addChild(child);
    return child.get();
  }
  TreeNode* pick(float* bestOut = nullptr) {
    placeTree(*root);
    float best = kPickStartDistance;
    TreeNode* found = pickNode(root.get(), eye, dir, eye, best);
    if (bestOut) *bestOut = best;
    return found;
  }
};

TEST_F(PickNodeTest, TheNearerCentreWinsEvenWhenTheRayMeetsTheOtherFirst) {
  // A long beam along the ray: met first (its cap at z = -5), centre 30 away.
  TreeNode* longBeam = add(*root, makeBeam({0, 0, 10}, 1, 30));
  // A short beam across the ray: met at z = -0.5, centre 20 away.
  TreeNode* across = add(*root, makeBeam({0, 0, 0}, 0.5f, 2, alongX()));
  float best = 0;
  EXPECT_EQ(pick(&best), across);
  EXPECT_FLOAT_EQ(best, 20.0f);
  (void)longBeam;
}

TEST_F(PickNodeTest, ListOrderDoesNotChangeTheNearest) {
  TreeNode* across = add(*root, makeBeam({0, 0, 0}, 0.5f, 2, alongX()));
  add(*root, makeBeam({0, 0, 10}, 1, 30));
  EXPECT_EQ(pick(), across);
}

TEST_F(PickNodeTest, OnEqualDistancesTheParentWins) {
  TreeNode* parent = add(*root, makeBeam({0, 0, 0}, 1, 2, alongX()));
  add(*parent, makeBeam({0, 0, 0}, 1, 2, {kPi / 2, 0, 0}));
  TreeNode* laterSibling = add(*root, makeBeam({0, 0, 0}, 1, 2, {kPi / 2, 0, 0}));
  EXPECT_EQ(pick(), parent);
  (void)laterSibling;
}

TEST_F(PickNodeTest, AZeroLengthFolderIsNeverPicked) {
  // End-on under the ray: it would be hit if its cylinder had a length.
  TreeNode* folder = add(*root, makeBeam({0, 0, 0}, 1, 0));
  EXPECT_EQ(pick(), nullptr);
  TreeNode* file = add(*folder, makeBeam({0, 0, 5}, 0.5f, 1, alongX()));
  EXPECT_EQ(pick(), file);
}

TEST_F(PickNodeTest, ABeamWithoutItsCylinderIsNotPickedButItsChildrenAre) {
  // Under the ray and nearest to the eye, but never drawn.
  TreeNode* unbuilt = add(*root, makeBeam({0, 0, -5}, 1, 2));
  unbuilt->setMeshReady(false);
  EXPECT_EQ(pick(), nullptr);
  TreeNode* child = add(*unbuilt, makeBeam({0, 0, 10}, 0.5f, 1, alongX()));
  EXPECT_EQ(pick(), child);
}

TEST_F(PickNodeTest, AZeroRadiusIsNeverPicked) {
  add(*root, makeBeam({0, 0, 0}, 0, 2, alongX()));
  EXPECT_EQ(pick(), nullptr);
}

struct BoxCase {
  const char* name;
  float boxSize;  // of the near beam, per axis
  bool nearPicked;
};

class PickBoxTest : public PickNodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PickBoxTest, HugeOrUndefinedWorldBoxesAreSkippedButTheirChildrenSearched) {
  TreeNode* nearBeam = add(*root, makeBeam({0, 0, -5}, 1, 2));
  TreeNode* child = add(*nearBeam, makeBeam({0, 0, 10}, 1, 2, alongX()));  // world z = 5
  placeTree(*root);
  const float half = GetParam().boxSize / 2;
  nearBeam->worldBoxMin = Vector3(-half, -half, -half);
  nearBeam->worldBoxMax = Vector3(half, half, half);
  float best = kPickStartDistance;
  TreeNode* found = pickNode(root.get(), eye, dir, eye, best);
  EXPECT_EQ(found, GetParam().nearPicked ? nearBeam : child);
}

constexpr float kSide1000 = 1000.0f / 1.7320508f;  // diagonal just about 1000
INSTANTIATE_TEST_SUITE_P(
    Boxes, PickBoxTest,
    ::testing::Values(BoxCase{"Small", 2.0f, true}, BoxCase{"DiagonalJustBelow1000", 570.0f, true},
                      BoxCase{"Diagonal1000", kSide1000 * 1.0001f, false},
                      BoxCase{"Infinite", std::numeric_limits<float>::infinity(), false},
                      BoxCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickNodeTest, NothingBeyondTheStartDistance) {
  add(*root, makeBeam({0, 0, 99990}, 1, 2, alongX()));
  EXPECT_EQ(pick(), nullptr);
}

TEST_F(PickNodeTest, AChainTenThousandDeepIsSearchedToItsEnd) {
  // Each level one unit nearer to the eye: the deepest node is the nearest.
  TreeNode* node = add(*root, makeBeam({0, 0, 10000}, 1, 0.5f));
  for (int i = 1; i < 10000; ++i) node = add(*node, makeBeam({0, 0, -1}, 1, 0.5f));
  float best = 0;
  EXPECT_EQ(pick(&best), node);
  EXPECT_FLOAT_EQ(best, 21.0f);
}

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
