// The pick index against the full search: the same node for every line,
// equal distances included, over random built trees with awkward nodes; and
// the cases a box around the cylinders alone would get wrong.
#include "beamtree/pick_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "beamtree/picking.h"
#include "tests/beamtree/random_beam_tree.h"
#include "tests/beamtree/random_lines.h"

namespace arbolux::test {
namespace {

TEST(PickIndexTest, RandomLinesOverRandomTreesPickAsTheFullSearch) {
  constexpr int kTrees = 24, kLinesPerTree = 440;
  int hits[static_cast<int>(LineKind::Count)] = {};
  int mismatches = 0;
  for (int seed = 0; seed < kTrees; ++seed) {
    std::mt19937 random(1234u + seed);
    BeamTreeRig rig;
    buildRandomTree(rig, random, 30 + (seed * 97) % 180);
    if (seed % 4 != 3) addAwkwardNodes(rig, random);
    rig.place();
    PickIndex index;
    index.build(rig.root.get());
    for (const PickLine& line : randomLines(rig.nodes, random, kLinesPerTree)) {
      float fullBest = kPickStartDistance, indexBest = kPickStartDistance;
      TreeNode* full = pickNode(rig.root.get(), line.origin, line.direction, line.eye, fullBest);
      TreeNode* indexed = index.pick(line.origin, line.direction, line.eye, indexBest);
      if (full) ++hits[static_cast<int>(line.kind)];
      if (full != indexed || !sameBits(fullBest, indexBest)) {
        ADD_FAILURE() << "tree " << seed << ", " << describe(line) << ": full search " << full
                      << " at " << fullBest << ", index " << indexed << " at " << indexBest;
        if (++mismatches > 10) return;
      }
    }
  }
  // Every kind of line met beams often enough to count.
  for (int kind = 0; kind < static_cast<int>(LineKind::Count); ++kind)
    EXPECT_GT(hits[kind], 100) << lineKindName(static_cast<LineKind>(kind));
}

// A few beams on a root without a cylinder, under a stand-in for the scene root.
struct SmallTree {
  SceneObject holder;
  std::shared_ptr<TreeNode> root = std::make_shared<TreeNode>();
  SmallTree() { holder.addChild(root); }

  TreeNode* beam(SceneObject& parent, Vector4 position, float radius, float length,
                 Vector4 rotation = {}) {
    auto node = std::make_shared<TreeNode>();
    node->setPosition(position);
    node->setRotation(rotation);
    node->beamRadius = radius;
    node->beamLength = length;
    node->setMeshReady(true);
    const float h = std::isnan(length) ? 1.0f : length * 0.5f;
    node->setLocalBox(Vector4(-radius, -radius, -h), Vector4(radius, radius, h));
    parent.addChild(node);
    return node.get();
  }
  void place() {
    const Matrix4 identity;
    holder.updateWorldMatricesAndBounds(&identity);
  }
};

struct IndexCase {
  const char* name;
  // Builds the tree and returns the node the full search picks.
  std::function<TreeNode*(SmallTree&)> build;
  Vector4 origin, direction;
};

void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class PickIndexCaseTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PickIndexCaseTest, PicksAsTheFullSearch) {
  const IndexCase& c = GetParam();
  SmallTree tree;
  TreeNode* expected = c.build(tree);
  tree.place();
  Vector4 direction = c.direction;
  direction.normalize();
  const Vector4 eye = c.origin - direction;
  float fullBest = kPickStartDistance, indexBest = kPickStartDistance;
  ASSERT_EQ(pickNode(tree.root.get(), c.origin, direction, eye, fullBest), expected);
  PickIndex index;
  index.build(tree.root.get());
  EXPECT_EQ(index.pick(c.origin, direction, eye, indexBest), expected);
  EXPECT_TRUE(sameBits(fullBest, indexBest));
}

constexpr float kTilt = 0.0139f;  // just inside the end-on cone of 0.81 degrees
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, PickIndexCaseTest,
    ::testing::Values(
        // Within the radius of the axis line, 40 units before the beam, and
        // tilted so that the line passes beside the cylinder itself.
        IndexCase{"EndOnFarAlongTheAxis",
                  [](SmallTree& t) {
                    return t.beam(*t.root, {0, 0, 0}, 0.5f, 1.0f);
                  },
                  {0.3f, 0, -40},
                  {kTilt, 0, 1}},
        // Side-on, tilted by 0.9e-4: the origin lies between the end planes,
        // the crossing 200 units on lies beyond the end.
        IndexCase{"SideOnCrossingBeyondTheEnd",
                  [](SmallTree& t) {
                    return t.beam(*t.root, {0, 0, 0}, 0.5f, 2.0f);
                  },
                  {-200, 0, 0.99f},
                  {1, 0, 0.9e-4f}},
        IndexCase{"EqualDistancesGoToTheEarlierTwin",
                  [](SmallTree& t) {
                    TreeNode* first = t.beam(*t.root, {0, 0, 0}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                    t.beam(*t.root, {0, 0, 0}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                    return first;
                  },
                  {0, 0.2f, -20},
                  {0, 0, 1}},
        IndexCase{"EqualDistancesGoToTheParent",
                  [](SmallTree& t) {
                    TreeNode* parent = t.beam(*t.root, {0, 0, 0}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                    t.beam(*parent, {0, 0, 0}, 0.5f, 2.0f, {0, 1.5707964f, 0});
                    return parent;
                  },
                  {0.1f, 0.1f, -20},
                  {0, 0, 1}},
        // No defined length: no box, but it is still met end-on.
        IndexCase{"UndefinedLengthMetEndOn",
                  [](SmallTree& t) {
                    return t.beam(*t.root, {0, 0, 5}, 0.5f, kNaN);
                  },
                  {0.2f, 0, -30},
                  {0, 0, 1}},
        // The beam without a box is tested apart, first; the tie still goes
        // to the earlier node.
        IndexCase{"EqualDistancesToABeamWithoutABox",
                  [](SmallTree& t) {
                    TreeNode* first = t.beam(*t.root, {0, 0, 5}, 0.5f, 1.0f);
                    t.beam(*t.root, {0, 0, 5}, 0.5f, kNaN);
                    return first;
                  },
                  {0.2f, 0, -30},
                  {0, 0, 1}},
        IndexCase{"HugeWorldBoxSkippedItsChildSearched",
                  [](SmallTree& t) {
                    TreeNode* huge = t.beam(*t.root, {0, 0, 0}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                    huge->setLocalBox(Vector4(-600, -600, -600), Vector4(600, 600, 600));
                    return t.beam(*huge, {0, 0, 0}, 0.5f, 2.0f, {0, 1.5707964f, 0});
                  },
                  {0.1f, 0, -20},
                  {0, 0, 1}},
        IndexCase{"BeamsBelowANonTreeObjectAreNotSearched",
                  [](SmallTree& t) {
                    auto foreign = std::make_shared<SceneObject>();
                    t.root->addChild(foreign);
                    t.beam(*foreign, {0, 0, 0}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                    return t.beam(*t.root, {0, 0, 10}, 0.5f, 2.0f, {1.5707964f, 0, 0});
                  },
                  {0, 0, -20},
                  {0, 0, 1}},
        // A hundred files on one axis, looked into end-on: the nearest centre wins.
        IndexCase{"ALongListOfFiles",
                  [](SmallTree& t) {
                    TreeNode* folder = t.beam(*t.root, {0, 0, 0}, 0.0f, 0.0f);
                    TreeNode* nearest = nullptr;
                    for (int i = 0; i < 100; ++i) {
                      TreeNode* file = t.beam(*folder, {0, 0, -10.0f + 0.2f * i}, 0.1f, 0.2f);
                      if (i == 99) nearest = file;
                    }
                    return nearest;
                  },
                  {0.05f, 0, 30},
                  {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickIndexTest, AnEmptyIndexPicksNothing) {
  PickIndex index;
  float best = kPickStartDistance;
  EXPECT_EQ(index.pick({0, 0, -10}, {0, 0, 1}, {0, 0, -11}, best), nullptr);
  EXPECT_EQ(best, kPickStartDistance);
}

}  // namespace
}  // namespace arbolux::test
