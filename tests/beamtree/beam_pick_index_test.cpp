// The pick index over the arrays against the full search over them: the
// same entry for every line, equal distances included, over random built
// trees with awkward beams; rays outside what the index's margins cover; and
// what the index keeps.
#include "beamtree/beam_pick_index.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "tests/beamtree/random_shown_beams.h"
#include "tests/beamtree/two_picks.h"

namespace arbolux::test {
namespace {

// A random tree shown, with its index.
struct RandomShown {
  RandomShown(std::mt19937& random, int entries, bool spoiled)
      : beams(builtBeams(randomScan(random, entries))) {
    if (!beams) return;
    if (spoiled) spoilBeams(*beams, random);
    index.build(beams->tree, beams->shown, beams->worldBox());
  }

  std::unique_ptr<PickedBeams> beams;
  BeamPickIndex index;
};

TEST(BeamPickIndexTest, RandomLinesOverRandomTreesPickAsTheFullSearch) {
  constexpr int kTrees = 24, kLinesPerTree = 440;
  int hits[static_cast<int>(LineKind::Count)] = {};
  int mismatches = 0;
  for (int trial = 0; trial < kTrees; ++trial) {
    std::mt19937 random(4321u + trial);
    RandomShown tree(random, 40 + (trial * 97) % 400, trial % 4 != 3);
    ASSERT_TRUE(tree.beams) << "tree " << trial;
    for (const PickLine& line : randomLines(tree.beams->cylinders(), random, kLinesPerTree)) {
      const TwoPicks picks = pickTwoWays(*tree.beams, tree.index, line);
      if (picks.full != FileTree::kNone) ++hits[static_cast<int>(line.kind)];
      const std::string differs = disagreement(picks);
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
  ASSERT_TRUE(tree.beams);
  const float huge = 1e19f, nan = std::numeric_limits<float>::quiet_NaN();
  int hits = 0;
  for (const PickLine& aimed : randomLines(tree.beams->cylinders(), random, 200)) {
    const PickLine odd[] = {
        {aimed.kind, aimed.origin, aimed.direction * 2.0f, aimed.eye},  // not of unit length
        {aimed.kind, aimed.origin, aimed.direction * 0.5f, aimed.eye},
        {aimed.kind, aimed.origin, aimed.direction, aimed.eye + Vector4(huge, 0, 0)},
        {aimed.kind, aimed.origin + aimed.direction * huge, aimed.direction, aimed.eye},
        {aimed.kind, aimed.origin, aimed.direction, Vector4(nan, 0, 0)},
    };
    for (const PickLine& line : odd) {
      const TwoPicks picks = pickTwoWays(*tree.beams, tree.index, line);
      hits += picks.full != FileTree::kNone;
      EXPECT_EQ(disagreement(picks), "") << describe(line);
    }
  }
  EXPECT_GT(hits, 50);
}

// One entry a position of the root shown and one a run of siblings, each
// covering its range; no pointers kept per entry.
TEST(BeamPickIndexTest, KeepsAnEntryAPositionAndARunAndNoMore) {
  std::mt19937 random(7);
  RandomShown tree(random, 2000, false);
  ASSERT_TRUE(tree.beams);
  const FileTree& files = tree.beams->tree;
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
  // Its steps and little else: less than a pointer an entry besides.
  EXPECT_LT(tree.index.memoryBytes(),
            entries.size() * sizeof(PickEntry) + files.size() * sizeof(void*));
}

}  // namespace
}  // namespace arbolux::test
