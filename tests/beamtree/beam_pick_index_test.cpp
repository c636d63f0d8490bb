// The pick index over the arrays against the full search over them, and
// both against the searches over the nodes the beams came from: the same
// entry for every line, equal distances included, over random built trees
// with awkward beams; rays outside what the index's margins cover; and what
// the index keeps.
#include "beamtree/beam_pick_index.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/beamtree/four_picks.h"
#include "tests/beamtree/random_shown_beams.h"

namespace arbolux::test {
namespace {

// A random tree shown, with its two indexes.
struct RandomShown {
  RandomShown(std::mt19937& random, int entries, bool spoiled)
      : beams(randomScan(random, entries)) {
    buildNodeBeams(beams);
    if (spoiled) spoilBeams(beams, random);
    shown = beams.show();
    index.build(beams.tree(), beams.shown, beams.worldBox());
    nodeIndex.build(beams.root());
  }

  ShownNodeBeams beams;
  bool shown = false;
  BeamPickIndex index;
  PickIndex nodeIndex;
};

TEST(BeamPickIndexTest, RandomLinesOverRandomTreesPickAsTheFullSearchAndTheNodes) {
  constexpr int kTrees = 24, kLinesPerTree = 440;
  int hits[static_cast<int>(LineKind::Count)] = {};
  int mismatches = 0;
  for (int trial = 0; trial < kTrees; ++trial) {
    std::mt19937 random(4321u + trial);
    RandomShown tree(random, 40 + (trial * 97) % 400, trial % 4 != 3);
    ASSERT_TRUE(tree.shown) << "tree " << trial;
    for (const PickLine& line : randomLines(tree.beams.both.nodes, random, kLinesPerTree)) {
      const FourPicks picks = pickFourWays(tree.beams, tree.index, tree.nodeIndex, line);
      if (picks.full != FileTree::kNone) ++hits[static_cast<int>(line.kind)];
      const std::string differs = disagreement(tree.beams, picks);
      if (!differs.empty()) {
        ADD_FAILURE() << "tree " << trial << ", " << describe(line) << ": " << differs;
        if (++mismatches > 10) return;
      }
    }
  }
  // Every kind of line met beams often enough to count.
  for (int kind = 0; kind < static_cast<int>(LineKind::Count); ++kind)
    EXPECT_GT(hits[kind], 100) << lineKindName(static_cast<LineKind>(kind));
}

// Rays the margins do not cover are searched in full: the same answers.
TEST(BeamPickIndexTest, RaysOutsideTheMarginsPickAsTheFullSearch) {
  std::mt19937 random(99);
  RandomShown tree(random, 300, true);
  ASSERT_TRUE(tree.shown);
  const float huge = 1e19f, nan = std::numeric_limits<float>::quiet_NaN();
  int hits = 0;
  for (const PickLine& aimed : randomLines(tree.beams.both.nodes, random, 200)) {
    const PickLine odd[] = {
        {aimed.kind, aimed.origin, aimed.direction * 2.0f, aimed.eye},  // not of unit length
        {aimed.kind, aimed.origin, aimed.direction * 0.5f, aimed.eye},
        {aimed.kind, aimed.origin, aimed.direction, aimed.eye + Vector4(huge, 0, 0)},
        {aimed.kind, aimed.origin + aimed.direction * huge, aimed.direction, aimed.eye},
        {aimed.kind, aimed.origin, aimed.direction, Vector4(nan, 0, 0)},
    };
    for (const PickLine& line : odd) {
      const FourPicks picks = pickFourWays(tree.beams, tree.index, tree.nodeIndex, line);
      hits += picks.full != FileTree::kNone;
      EXPECT_EQ(disagreement(tree.beams, picks), "") << describe(line);
    }
  }
  EXPECT_GT(hits, 50);
}

// One entry a position of the root shown and one a run of siblings, each
// covering its range; no pointers kept per entry.
TEST(BeamPickIndexTest, KeepsAnEntryAPositionAndARunAndNoMore) {
  std::mt19937 random(7);
  RandomShown tree(random, 2000, false);
  ASSERT_TRUE(tree.shown);
  const FileTree& files = tree.beams.tree();
  const std::vector<PickEntry>& entries = tree.index.entries();
  size_t positions = 0, runs = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const PickEntry& entry = entries[i];
    ASSERT_GT(entry.end, i);
    ASSERT_LE(entry.end, entries.size());
    if (entry.isRun()) {
      ++runs;
      continue;
    }
    EXPECT_EQ(entry.position(), positions) << "in pre-order";
    ++positions;
  }
  EXPECT_EQ(positions, files.size());
  EXPECT_GT(runs, 0u) << "the tree has long child lists";
  EXPECT_EQ(entries.front().end, entries.size()) << "the root covers everything";
  // The nodes' index keeps a pointer a node besides.
  EXPECT_EQ(tree.nodeIndex.entries().size(), entries.size());
  EXPECT_LE(tree.index.memoryBytes() + files.size() * sizeof(TreeNode*),
            tree.nodeIndex.memoryBytes());
}

}  // namespace
}  // namespace arbolux::test
