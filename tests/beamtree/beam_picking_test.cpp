// The picking rule over the arrays on beams drawn by hand: for each case the
// full search and the index over the arrays pick the beam the rule says,
// with the same best distance.
#include "beamtree/beam_picking.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/beamtree/two_picks.h"

namespace arbolux::test {
namespace {

using Index = FileTree::Index;
constexpr Index kNone = FileTree::kNone;

struct HandCase {
  const char* name;
  // Draws the beams; returns the entry picked (kNone: none).
  std::function<Index(HandBeams&)> build;
  Vector4 origin, direction;
};

void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

class BeamPickingTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(BeamPickingTest, PicksByTheRuleBothWays) {
  const HandCase& c = GetParam();
  HandBeams hand;
  const Index expected = c.build(hand);
  const std::unique_ptr<PickedBeams> beams = hand.show();
  ASSERT_TRUE(beams);
  BeamPickIndex index;
  index.build(beams->tree, beams->shown, beams->worldBox());
  PickLine line{LineKind::Random, c.origin, c.direction, {}};
  line.direction.normalize();
  line.eye = line.origin - line.direction;
  const TwoPicks picks = pickTwoWays(*beams, index, line);
  EXPECT_EQ(picks.full, expected);
  EXPECT_EQ(disagreement(picks), "");
  if (expected == kNone) {
    EXPECT_EQ(picks.fullBest, kPickStartDistance);
  }
}

constexpr float kTilt = 0.0139f;  // just inside the end-on cone of 0.81 degrees
constexpr float kQuarter = 1.5707964f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
const Vector4 kAcrossX{kQuarter, 0, 0};  // local z onto world -y: across a ray along z
const Vector4 kAlongX{0, kQuarter, 0};

// A beam at z = -5 in front of one at z = 5 (both under the ray along z from
// z = -20), the first with a cubic local box of that half size.
Index nearBeamWithBox(HandBeams& t, float half) {
  const Index nearer = t.beam(0, {0, 0, -5}, 1, 2);
  t[nearer].boxHalf = half;
  const Index child = t.beam(nearer, {0, 0, 10}, 1, 2, kAlongX);
  return 2.0f * half * 1.7320508f < 1000.0f ? nearer : child;  // false for NaN
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeamPickingTest,
    ::testing::Values(
        // Within the radius of the axis line, 40 units before the beam, and
        // tilted so that the line passes beside the cylinder itself.
        HandCase{"EndOnFarAlongTheAxis",
                 [](HandBeams& t) {
                   return t.beam(0, {0, 0, 0}, 0.5f, 1.0f);
                 },
                 {0.3f, 0, -40},
                 {kTilt, 0, 1}},
        // Side-on, tilted by 0.9e-4: the origin lies between the end planes,
        // the crossing 200 units on lies beyond the end.
        HandCase{"SideOnCrossingBeyondTheEnd",
                 [](HandBeams& t) {
                   return t.beam(0, {0, 0, 0}, 0.5f, 2.0f);
                 },
                 {-200, 0, 0.99f},
                 {1, 0, 0.9e-4f}},
        HandCase{"ATurnedBeamWithinItsLength",
                 [](HandBeams& t) {
                   return t.beam(0, {0, 0, 0}, 1, 4, kAlongX);
                 },
                 {1.5f, 0, -10},
                 {0, 0, 1}},
        HandCase{"ATurnedBeamBeyondItsLength",
                 [](HandBeams& t) {
                   t.beam(0, {0, 0, 0}, 1, 4, kAlongX);
                   return kNone;
                 },
                 {2.5f, 0, -10},
                 {0, 0, 1}},
        // A long beam along the ray, met first (its cap at z = -5), centre 30
        // from the eye; a short one across it, met at z = -0.5, centre 20 off.
        HandCase{"TheNearerCentreWinsEvenWhenTheRayMeetsTheOtherFirst",
                 [](HandBeams& t) {
                   t.beam(0, {0, 0, 10}, 1, 30);
                   return t.beam(0, {0, 0, 0}, 0.5f, 2, kAlongX);
                 },
                 {0, 0, -19},
                 {0, 0, 1}},
        HandCase{"TheNearerCentreWinsWhicheverIsListedFirst",
                 [](HandBeams& t) {
                   const Index across = t.beam(0, {0, 0, 0}, 0.5f, 2, kAlongX);
                   t.beam(0, {0, 0, 10}, 1, 30);
                   return across;
                 },
                 {0, 0, -19},
                 {0, 0, 1}},
        HandCase{"EqualDistancesGoToTheEarlierTwin",
                 [](HandBeams& t) {
                   const Index first = t.beam(0, {0, 0, 0}, 0.5f, 2.0f, kAcrossX);
                   t.beam(0, {0, 0, 0}, 0.5f, 2.0f, kAcrossX);
                   return first;
                 },
                 {0, 0.2f, -20},
                 {0, 0, 1}},
        HandCase{"EqualDistancesGoToTheParent",
                 [](HandBeams& t) {
                   const Index parent = t.beam(0, {0, 0, 0}, 0.5f, 2.0f, kAcrossX);
                   t.beam(parent, {0, 0, 0}, 0.5f, 2.0f, kAlongX);
                   t.beam(0, {0, 0, 0}, 0.5f, 2.0f, kAlongX);  // a later sibling, as near
                   return parent;
                 },
                 {0.1f, 0.1f, -20},
                 {0, 0, 1}},
        // No defined length: no box, but it is still met end-on.
        HandCase{"AnUndefinedLengthIsMetEndOn",
                 [](HandBeams& t) {
                   return t.beam(0, {0, 0, 5}, 0.5f, kNaN);
                 },
                 {0.2f, 0, -30},
                 {0, 0, 1}},
        // The beam without a box is tested apart, first; the tie still goes
        // to the earlier entry.
        HandCase{"EqualDistancesToABeamWithoutABox",
                 [](HandBeams& t) {
                   const Index first = t.beam(0, {0, 0, 5}, 0.5f, 1.0f);
                   t.beam(0, {0, 0, 5}, 0.5f, kNaN);
                   return first;
                 },
                 {0.2f, 0, -30},
                 {0, 0, 1}},
        // End-on under the ray: it would be hit if its cylinder had a length.
        HandCase{"AZeroLengthIsNeverPickedWhatLiesBelowIs",
                 [](HandBeams& t) {
                   const Index folder = t.beam(0, {0, 0, 0}, 1, 0);
                   return t.beam(folder, {0, 0, 5}, 0.5f, 1, kAlongX);
                 },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"AZeroRadiusIsNeverPicked",
                 [](HandBeams& t) {
                   t.beam(0, {0, 0, 0}, 0, 2, kAlongX);
                   return kNone;
                 },
                 {0, 0, -20},
                 {0, 0, 1}},
        // Under the ray and nearest to the eye, but never drawn.
        HandCase{"ABeamNotDrawnIsNotPickedWhatLiesBelowIs",
                 [](HandBeams& t) {
                   const Index unbuilt = t.beam(0, {0, 0, -5}, 1, 2);
                   t[unbuilt].drawn = false;
                   return t.beam(unbuilt, {0, 0, 10}, 0.5f, 1, kAlongX);
                 },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"ASmallWorldBox",
                 [](HandBeams& t) { return nearBeamWithBox(t, 1.0f); },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"AWorldBoxDiagonalJustBelow1000",
                 [](HandBeams& t) { return nearBeamWithBox(t, 285.0f); },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"AWorldBoxDiagonalOf1000IsSkippedWhatLiesBelowIsNot",
                 [](HandBeams& t) { return nearBeamWithBox(t, 500.0f / 1.7320508f * 1.0001f); },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"AnInfiniteWorldBox",
                 [](HandBeams& t) { return nearBeamWithBox(t, kInfinity); },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"AnUndefinedWorldBox",
                 [](HandBeams& t) { return nearBeamWithBox(t, kNaN); },
                 {0, 0, -20},
                 {0, 0, 1}},
        HandCase{"NothingBeyondTheStartDistance",
                 [](HandBeams& t) {
                   t.beam(0, {0, 0, 99990}, 1, 2, kAlongX);
                   return kNone;
                 },
                 {0, 0, -20},
                 {0, 0, 1}},
        // A hundred files on one axis, looked into end-on: the nearest centre
        // wins, found through runs of siblings.
        HandCase{"ALongListOfFiles",
                 [](HandBeams& t) {
                   const Index folder = t.beam(0, {0, 0, 0}, 0.0f, 0.0f);
                   Index nearest = kNone;
                   for (int i = 0; i < 100; ++i)
                     nearest = t.beam(folder, {0, 0, -10.0f + 0.2f * i}, 0.1f, 0.2f);
                   return nearest;
                 },
                 {0.05f, 0, 30},
                 {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each level one unit nearer to the eye: the deepest entry is the nearest,
// whatever the depth (the searches and the index's build keep no stack of calls).
TEST(BeamPickingDeepTest, AChainTenThousandDeepIsSearchedToItsEnd) {
  HandBeams hand;
  Index deepest = hand.beam(0, {0, 0, 10000}, 1, 0.5f);
  for (int i = 1; i < 10000; ++i) deepest = hand.beam(deepest, {0, 0, -1}, 1, 0.5f);
  const std::unique_ptr<PickedBeams> beams = hand.show();
  ASSERT_TRUE(beams);
  BeamPickIndex index;
  index.build(beams->tree, beams->shown, beams->worldBox());
  const PickLine line{LineKind::EndOn, {0, 0, -20}, {0, 0, 1}, {0, 0, -20}};
  const TwoPicks picks = pickTwoWays(*beams, index, line);
  EXPECT_EQ(picks.full, deepest);
  EXPECT_FLOAT_EQ(picks.fullBest, 21.0f);
  EXPECT_EQ(disagreement(picks), "");
}

TEST(BeamPickingDeepTest, NothingShownPicksNothing) {
  const FileTree tree;
  const ShownBeams none;
  float best = kPickStartDistance;
  EXPECT_EQ(pickBeam(tree, none, {}, {0, 0, -10}, {0, 0, 1}, {0, 0, -11}, best), kNone);
  BeamPickIndex index;
  index.build(tree, none, {});
  EXPECT_EQ(index.pick(tree, none, {0, 0, -10}, {0, 0, 1}, {0, 0, -11}, best), kNone);
  EXPECT_EQ(best, kPickStartDistance);
}

}  // namespace
}  // namespace arbolux::test
