// The beams of the root shown, made from the arrays, are those of plain
// engine objects of the same tree in a scene (tests/load/beam_object_scene.h):
// the list BeamList::build makes of their render list bit for bit
// (instances, order, nesting, boxes, runs, cores), the way between beams and
// entries, every entry's world matrix, and the world box a frame leaves each
// object, exact or provisional; for the loaded root, a folder entered, a
// deep one and the root again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "beamtree/beam_looks.h"
#include "beamtree/beam_materials.h"
#include "beamtree/beam_random.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "beamtree/shown_beam_world.h"
#include "beamtree/shown_beams.h"
#include "tests/load/beam_object_scene.h"
#include "tests/support/fixtures.h"
#include "tests/support/odd_scan.h"
#include "tests/support/tree_builder.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

using Index = FileTree::Index;

// The arrays of the same scan, laid out and built as the export builds them.
struct ArrayTree {
  explicit ArrayTree(const ScanRecord& record) {
    restartBeamRandom();
    FileTreeBuilder builder;
    ScanPlayer(builder).play(record);
    tree = builder.finish(&arrival);
    tree.makeLayoutColumns();
    layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
    buildBeams(tree);
  }
  void show(Index top) {
    layoutSlots(tree, top, kTreeRootSlot, kTreeRootAlongX);
    rebuildBeamsAsRoot(tree, top);
  }

  FileTree tree;
  Column<Index> arrival;
};

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Where two lists first differ, for the failure message.
std::string firstDifference(const BeamList& a, const BeamList& b) {
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  if (a.nested() != b.nested()) return "nested";
  for (uint32_t i = 0; i < a.size(); ++i) {
    if (!sameBits(a.beam(i), b.beam(i))) return "the instance of beam " + std::to_string(i);
    if (a.end(i) != b.end(i)) return "the end of beam " + std::to_string(i);
    if (std::memcmp(a.boxLo(i), b.boxLo(i), 12) || std::memcmp(a.boxHi(i), b.boxHi(i), 12))
      return "the box of beam " + std::to_string(i);
  }
  if (a.runs().size() != b.runs().size()) return "the number of runs";
  return "runs or cores";
}

// One way of choosing the root to show.
struct Step {
  std::string what;
  std::function<Index(const FileTree&)> choose;
};

Index named(const FileTree& t, const std::string& name) {
  for (Index i = 0; i < t.size(); ++i)
    if (!t.isFile(i) && t.name(i) == name) return i;
  ADD_FAILURE() << "no folder " << name;
  return 0;
}

Step shownRoot() {
  return {"the root", [](const FileTree&) { return Index{0}; }};
}
Step entered(const std::string& name) {
  return {name, [name](const FileTree& t) { return named(t, name); }};
}
// The deepest folder with kilobytes.
Step deepestFolder() {
  return {"the deepest folder", [](const FileTree& t) {
            Index best = 0;
            int bestDepth = 0;
            for (Index i = 0; i < t.size(); ++i) {
              if (t.isFile(i) || t.kilobytes(i) <= 0) continue;
              int depth = 0;
              for (Index up = t.parent(i); up != FileTree::kNone; up = t.parent(up)) ++depth;
              if (depth > bestDepth) {
                best = i;
                bestDepth = depth;
              }
            }
            return best;
          }};
}
// The first folder below the root with sub-folders of its own.
Step branchingFolder() {
  return {"a folder of the root with sub-folders", [](const FileTree& t) {
            for (Index i = t.firstSubFolder(0); i < t.end(0); i = t.end(i))
              if (t.foldersBelow(i) > 0 && t.kilobytes(i) > 0) return i;
            ADD_FAILURE() << "no folder with sub-folders";
            return Index{0};
          }};
}

// Shows each step's root in both and compares everything.
void expectSameBeams(const ScanRecord& record, const std::vector<Step>& steps) {
  const BeamMaterials materials = beamLookMaterials();
  ArrayTree arrays(record);
  const FileTree& t = arrays.tree;
  test::BeamObjectScene objects(t, arrays.arrival);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Index top = step.choose(t);
    if (&step != &steps.front()) {
      arrays.show(top);
      objects.show(top);
    }
    ASSERT_TRUE(objects.frame(materials));
    ShownBeams shown = makeShownBeams(t, top, arrays.arrival, materials);
    EXPECT_EQ(shown.top, top);
    EXPECT_TRUE(shown.list.bitwiseEqual(objects.list()))
        << firstDifference(shown.list, objects.list());
    EXPECT_EQ(shown.entryOfBeam, objects.entryOfBeam());
    ASSERT_EQ(shown.beamOfEntry.size(), t.size());
    for (uint32_t b = 0; b < objects.entryOfBeam().size(); ++b)
      EXPECT_EQ(shown.beamOf(objects.entryOfBeam()[b]), b);
    // Boxes from the instances, then, once they are dropped, from the tree.
    for (bool instances : {true, false}) {
      if (!instances) shown.list.dropInstances();
      size_t exact = 0, boxes = 0;
      for (Index i = 0; i < t.size(); ++i) {
        Vector4 lo, hi;
        const bool has = beamWorldBox(shown, t, i, &lo, &hi);
        ASSERT_EQ(has, shown.beamOf(i) != ShownBeams::kNoBeam) << i;
        if (!has) continue;
        const MaterialMeshObject& object = objects.object(i);
        ++boxes;
        exact += object.isWorldBoxExact();
        EXPECT_EQ(onBoundsPath(t, top, i), object.isWorldBoxExact()) << i;
        EXPECT_TRUE(sameBits(lo, object.getWorldBoxMin())) << i << " " << t.name(i);
        EXPECT_TRUE(sameBits(hi, object.getWorldBoxMax())) << i << " " << t.name(i);
        if (!instances) {
          EXPECT_TRUE(sameBits(entryWorld(t, top, i), object.world)) << i;
        }
      }
      EXPECT_EQ(boxes, shown.list.size());
      if (top != 0) {
        EXPECT_EQ(exact, 0u) << "the ancestors of the root shown are not drawn";
      }
    }
  }
}

// A random tree of about `entries` entries below its root: up to a few
// sub-folders a folder, files of 0 to some thousand kilobytes (a fifth of
// them empty), folders of files only, empty folders and folders of empty
// files, and a chain of folders 70 deep with a file on every level.
fixtures::Entry randomTree(uint32_t seed, int entries) {
  std::mt19937 random(seed);
  int made = 0;
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto kilobytes = [&]() -> int64_t {
    if (chance(20)) return 0;
    return chance(10) ? 1 + random() % 100000 : 1 + random() % 2000;
  };
  std::function<fixtures::Entry(int)> makeFolder = [&](int depth) {
    fixtures::Entry f = fixtures::folder("d" + std::to_string(made++), {});
    const int files = chance(15) ? 0 : static_cast<int>(random() % 9);
    const int folders = made >= entries || depth > 8 ? 0
                        : depth < 3                  ? 1 + static_cast<int>(random() % 4)
                                                     : static_cast<int>(random() % 4);
    const bool emptyFiles = chance(5);
    for (int i = 0; i < files + folders; ++i) {
      // Files and folders mixed in listing order.
      if (static_cast<int>(random() % (files + folders)) < files) {
        f.entries.push_back(
            fixtures::file("f" + std::to_string(made++), emptyFiles ? 0 : kilobytes()));
      } else {
        f.entries.push_back(makeFolder(depth + 1));
      }
    }
    return f;
  };
  fixtures::Entry top = makeFolder(0);
  fixtures::Entry chain = fixtures::folder("chain", {fixtures::file("leaf", 9)});
  for (int level = 0; level < 70; ++level)
    chain = fixtures::folder("c" + std::to_string(level), {fixtures::file("x", 1 + level), chain});
  top.entries.push_back(chain);
  return top;
}

TEST(ShownBeams, AreTheBeamsOfTheObjectsOfRandomTrees) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSameBeams(fixtures::scanOf(randomTree(seed, 700)),
                    {shownRoot(), branchingFolder(), deepestFolder(), entered("c35"), shownRoot()});
  }
}

TEST(ShownBeams, AreTheBeamsOfTheObjectsOfAGeneratedScan) {
  fixtures::TempDir dir("arbolux-shown-beams");
  fixtures::generateTree(dir.path(), 2000, 3);
  ScanRecord record;
  ScanRecorder recorder(&record);
  ASSERT_TRUE(scanDirectory(dir.path(), recorder));
  expectSameBeams(record, {shownRoot(), branchingFolder(), deepestFolder(), shownRoot()});
}

// Files of the largest size in such numbers that the kilobytes of a folder's
// files, and so its own, are held at the end of the range: it is not drawn,
// though its sub-folders have kilobytes too, and are.
ScanRecord heldSums() {
  ScanRecord record;
  ScanRecorder r(&record);
  EntryStat huge;
  huge.bytes = huge.diskBytes = std::numeric_limits<int64_t>::max();
  EntryStat small;
  small.bytes = small.diskBytes = 5000;
  auto* top = r.folderEntered(nullptr, "top", {});
  r.file(top, "a", small);
  auto* held = r.folderEntered(top, "held", {});
  for (int i = 0; i < 1100; ++i) r.file(held, "h" + std::to_string(i), huge);
  auto* below = r.folderEntered(held, "below", {});
  r.file(below, "b", small);
  auto* deeper = r.folderEntered(below, "deeper", {});
  r.file(deeper, "c", huge);
  r.folderLeft(deeper);
  r.folderLeft(below);
  r.folderLeft(held);
  r.folderLeft(top);
  return record;
}

// Odd trees: every kind of entry a scan reports; folders of files only
// (not drawn, their files are), empty folders, empty files; sums held at
// the end of the range; a root of files only; a root without any
// kilobytes; a single entry.
TEST(ShownBeams, AreTheBeamsOfTheObjectsOfOddTrees) {
  using fixtures::file;
  using fixtures::folder;
  const fixtures::Entry sparse = folder(
      "top",
      {file("a", 5), folder("docs", {file("x", 3), file("y", 0), file("z", 12)}),
       folder("empty", {}), folder("zero", {file("z0", 0), folder("zz", {file("z1", 0)})}),
       file("b", 0),
       folder("mixed", {file("m", 2), folder("inner", {file("n", 7), folder("leaf", {})})})});
  struct Case {
    const char* what;
    ScanRecord record;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"every kind of entry",
       fixtures::oddScan(),
       {shownRoot(), entered("jpg-raw"), entered("Jpg.d"), entered("broken"), shownRoot()}},
      {"folders of files only, empty folders and files",
       fixtures::scanOf(sparse),
       {shownRoot(), entered("docs"), entered("inner"), entered("zero"), entered("empty"),
        shownRoot()}},
      {"sums held at the end of the range", heldSums(),
       {shownRoot(), entered("held"), entered("below"), shownRoot()}},
      {"a root of files only",
       fixtures::scanOf(folder("top", {file("a", 1), file("b", 0), file("c", 300)})),
       {shownRoot()}},
      {"a root without kilobytes",
       fixtures::scanOf(folder("top", {file("a", 0), folder("e", {})})),
       {shownRoot(), entered("e")}},
      {"a single entry", fixtures::scanOf(folder("top", {})), {shownRoot()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameBeams(c.record, c.steps);
  }
}

// Materials instances cannot carry leave the objects' list without beams; so
// are the beams made from the arrays.
TEST(ShownBeams, MaterialsNotAmongThoseOfInstancesGiveNoBeams) {
  const ScanRecord record = fixtures::scanOf(randomTree(4, 100));
  const BeamMaterials plainless{{folderBeamMaterial()}, {}};  // no file material
  const ArrayTree arrays(record);
  test::BeamObjectScene objects(arrays.tree, arrays.arrival);
  EXPECT_FALSE(objects.frame(plainless));
  const ShownBeams shown = makeShownBeams(arrays.tree, 0, arrays.arrival, plainless);
  EXPECT_EQ(shown.top, 0u);
  EXPECT_EQ(shown.list.size(), 0u);
  EXPECT_TRUE(shown.entryOfBeam.empty());
  for (Index i = 0; i < arrays.tree.size(); ++i) EXPECT_EQ(shown.beamOf(i), ShownBeams::kNoBeam);
}

// Nothing to show: an empty tree, an entry beyond it, a file.
TEST(ShownBeams, AnEmptyTreeAnEntryBeyondItOrAFileShowNothing) {
  const FileTree none;
  const Column<Index> noArrival;
  const ArrayTree arrays(fixtures::scanOf(fixtures::folder("top", {fixtures::file("a", 3)})));
  struct Case {
    const char* what;
    const FileTree& tree;
    const Column<Index>& arrival;
    Index top;
  };
  for (const Case& c : {Case{"an empty tree", none, noArrival, 0},
                        Case{"beyond the tree", arrays.tree, arrays.arrival, 2},
                        Case{"a file", arrays.tree, arrays.arrival, 1}}) {
    SCOPED_TRACE(c.what);
    const ShownBeams shown = makeShownBeams(c.tree, c.top, c.arrival, beamLookMaterials());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(shown.list.size(), 0u);
    EXPECT_EQ(shown.beamOf(0), ShownBeams::kNoBeam);
    Vector4 lo, hi;
    EXPECT_FALSE(beamWorldBox(shown, c.tree, 0, &lo, &hi));
  }
}

}  // namespace
}  // namespace arbolux
