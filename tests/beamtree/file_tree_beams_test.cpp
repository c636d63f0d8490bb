// The beams built in the file tree: cylinders and the boxes of their
// vertices, materials and the colour sequence, which beams are drawn, and
// folders without kilobytes.
#include "beamtree/file_tree_beams.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "beamtree/beam_materials.h"
#include "beamtree/shown_beam_world.h"
#include "render/beam_instance.h"
#include "render/mesh.h"
#include "tests/beamtree/built_tree.h"

namespace arbolux::test {
namespace {

using fixtures::file;
using fixtures::folder;

// The next values of the colour sequence, predicted from values it just
// gave: the state is found by trying the 16 low bits a value does not show
// (bit 31 never reaches a value, so it needs no guessing).
class SequencePredictor {
 public:
  SequencePredictor() {
    int seen[4];
    for (int& v : seen) v = beamRandom();
    for (uint32_t hidden = 0; hidden < (1u << 16); ++hidden) {
      uint32_t state = (static_cast<uint32_t>(seen[0]) << 16) | hidden;
      bool fits = true;
      for (int i = 1; i < 4 && fits; ++i) fits = value(&state) == seen[i];
      if (fits) states_.push_back(state);
    }
  }
  bool found() const { return states_.size() == 1; }  // one state fits four values
  int next() { return value(&states_[0]); }
  // The colour of the next file beam: green drawn first, then red.
  Material nextFile() {
    float green = 0.2f + 0.6f * (static_cast<float>(next()) / 32767.0f);
    float red = 0.2f + 0.6f * (static_cast<float>(next()) / 32767.0f);
    return fileBeamMaterial(red, green);
  }

 private:
  static int value(uint32_t* state) {
    *state = *state * 214013u + 2531011u;
    return static_cast<int>((*state >> 16) & 0x7FFF);
  }
  std::vector<uint32_t> states_;
};

Material materialOf(const FileTree& t, const char* name) {
  return beamMaterialOf(t.beamColour(named(t, name)));
}

TEST(FileTreeBeams, CylindersBoxesAndMaterialsOfEveryBuiltEntry) {
  const FileTree t = builtTree(folder(
      "root", {file("a", 30), file("b", 10),
               folder("sub", {file("c", 20), folder("deep", {file("d", 5)})})}));
  const Material grey = folderBeamMaterial();
  EXPECT_EQ(grey.diffuse, (ColorValue{0.689f, 0.689f, 0.689f, 1.0f}));
  EXPECT_EQ(grey.ambient, grey.diffuse);
  EXPECT_EQ(grey.specular, (ColorValue{1, 1, 1, 1}));
  EXPECT_EQ(grey.emissive, (ColorValue{0, 0, 0, 1}));
  EXPECT_EQ(grey.power, 60.0f);
  for (FileTree::Index i = 0; i < t.size(); ++i) {
    const auto name = t.name(i);
    // The cylinder can be made: the box of its vertices.
    const float r = t.beamRadius(i), h = t.beamLength(i) * 0.5f;
    Vector3 lo, hi;
    ASSERT_TRUE(cylinderBoundingBox({r, r, t.beamLength(i), kBeamSlices, kBeamStacks}, &lo, &hi));
    for (auto [got, want] : {std::pair{lo, Vector3(-r, -r, -h)}, std::pair{hi, Vector3(r, r, h)}}) {
      EXPECT_NEAR(got.x, want.x, 1e-5f) << name;
      EXPECT_NEAR(got.y, want.y, 1e-5f) << name;
      EXPECT_NEAR(got.z, want.z, 1e-5f) << name;
    }
    const Material m = beamMaterialOf(t.beamColour(i));
    if (!t.isFile(i)) {
      EXPECT_EQ(m, grey) << name;
      continue;
    }
    EXPECT_EQ(m.ambient, m.diffuse);
    EXPECT_EQ(m.diffuse.b, 0.0f);
    EXPECT_EQ(m.diffuse.a, 1.0f);
    EXPECT_GE(m.diffuse.r, 0.2f);
    EXPECT_LE(m.diffuse.r, 0.8f);
    EXPECT_GE(m.diffuse.g, 0.2f);
    EXPECT_LE(m.diffuse.g, 0.8f);
    EXPECT_EQ(m.specular, (ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(m.emissive, (ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(m.power, 5.0f);
  }
  // A folder's files are its segments: the folder's radius, their own lengths.
  EXPECT_EQ(t.beamRadius(named(t, "a")), t.beamRadius(0));
  EXPECT_FLOAT_EQ(t.beamLength(named(t, "a")) + t.beamLength(named(t, "b")) + t.beamLength(0),
                  t.beamRect(0).maxX - t.beamRect(0).minX);
}

// Colours come from the sequence in build order: folders in pre-order, each
// folder's files in the tree's order, green before red; folders without
// kilobytes draw nothing.
TEST(FileTreeBeams, FileColoursFollowTheSequenceInBuildOrder) {
  FileTree t = laidOut(folder(
      "root", {
                  file("a2", 1), file("a1", 2),  // in the tree: a1, a2
                  folder("nothing", {file("z", 0), folder("nothingBelow", {file("zz", 0)})}),
                  folder("P", {file("p", 3), folder("Q", {file("q", 4)})}),
                  folder("R", {file("r", 5)}),
              }));
  SequencePredictor predictor;
  ASSERT_TRUE(predictor.found());
  buildBeams(t);
  for (const char* name : {"a1", "a2", "p", "q", "r"})
    EXPECT_EQ(materialOf(t, name), predictor.nextFile()) << name;
  EXPECT_EQ(beamRandom(), predictor.next());  // nothing else was drawn
  for (const char* name : {"nothing", "z", "nothingBelow", "zz"}) {
    EXPECT_EQ(t.beamColour(named(t, name)).kind, BeamColour::Kind::none) << name;
    EXPECT_FALSE(entryDrawn(t, named(t, name))) << name;
  }
}

// A cylinder that cannot be made (here: from a footprint that is not a
// number) leaves its beam undrawn, but the entry keeps its turn in the
// colour sequence, so the beams after it keep the colours they would have.
TEST(FileTreeBeams, ABeamWhoseCylinderCannotBeMadeKeepsItsColourTurn) {
  FileTree t = laidOut(folder("root", {file("c", 3), file("b", 2), file("a", 1)}));
  t.beamRect(named(t, "b")).minY = std::numeric_limits<float>::quiet_NaN();
  SequencePredictor predictor;
  ASSERT_TRUE(predictor.found());
  buildBeams(t);
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(materialOf(t, name), predictor.nextFile()) << name;
  EXPECT_FALSE(entryDrawn(t, named(t, "b")));
  EXPECT_TRUE(entryDrawn(t, named(t, "a")));
  EXPECT_TRUE(entryDrawn(t, named(t, "c")));
  const ImpossibleBeams impossible = impossibleBeams(t, 0, ImpossibleBeams::kListed);
  EXPECT_EQ(impossible.count, 1u);
  EXPECT_EQ(impossible.first, std::vector<FileTree::Index>{named(t, "b")});
}

TEST(FileTreeBeams, AFolderWhoseKilobytesLieInItsFilesIsNotDrawn) {
  const FileTree t = builtTree(
      folder("root", {file("f", 10), folder("withSub", {file("g", 1), folder("s", {file("h", 1)})}),
                      folder("filesOnly", {file("i", 3), file("j", 0)}),
                      folder("zeroSub", {file("k", 4), folder("empty", {})})}));
  struct Row {
    const char* name;
    bool drawn;
    float length;  // <0: not checked
  } rows[] = {{"root", true, -1},     {"withSub", true, -1}, {"s", false, 0},
              {"filesOnly", false, 0}, {"zeroSub", false, 0}, {"i", true, -1},
              {"j", true, 0},          {"h", true, -1},       {"f", true, -1}};
  for (const Row& row : rows) {
    EXPECT_EQ(entryDrawn(t, named(t, row.name)), row.drawn) << row.name;
    if (row.length >= 0) {
      EXPECT_EQ(t.beamLength(named(t, row.name)), row.length) << row.name;
    }
  }
  // A file of no kilobytes is a cylinder of no length with its folder's radius.
  EXPECT_EQ(t.beamRadius(named(t, "j")), t.beamRadius(named(t, "filesOnly")));
}

}  // namespace
}  // namespace arbolux::test
