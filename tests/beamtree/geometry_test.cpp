// The beam build: meshes and local boxes, materials and the colour sequence,
// visibility, and folders without kilobytes.
#include "beamtree/beam_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "beamtree/beam_material.h"
#include "beamtree/beam_random.h"
#include "beamtree/layout.h"
#include "render/mesh.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::Material;
using arbolux::TreeNode;
using fixtures::file;
using fixtures::findNode;
using fixtures::folder;

std::shared_ptr<TreeNode> built(const fixtures::Entry& root) {
  auto tree = fixtures::buildTree(root);
  arbolux::layoutSlots(*tree, {-10.0f, 10.0f, -5.0f, 5.0f}, true);
  arbolux::buildBeamTree(*tree, true);
  return tree;
}

// The next values of the colour sequence, predicted from values it just
// gave: the state is found by trying the 16 low bits a value does not show
// (bit 31 never reaches a value, so it needs no guessing).
class SequencePredictor {
 public:
  SequencePredictor() {
    int seen[4];
    for (int& v : seen) v = arbolux::beamRandom();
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
    return arbolux::fileBeamMaterial(red, green);
  }

 private:
  static int value(uint32_t* state) {
    *state = *state * 214013u + 2531011u;
    return static_cast<int>((*state >> 16) & 0x7FFF);
  }
  std::vector<uint32_t> states_;
};

TEST(BeamGeometry, MeshesLocalBoxesAndMaterialsOfEveryBuiltNode) {
  auto tree = built(folder("root", {file("a", 30), file("b", 10),
                                    folder("sub", {file("c", 20), folder("deep", {file("d", 5)})})}));
  const Material grey = arbolux::folderBeamMaterial();
  EXPECT_EQ(grey.diffuse, (arbolux::ColorValue{0.689f, 0.689f, 0.689f, 1.0f}));
  EXPECT_EQ(grey.ambient, grey.diffuse);
  EXPECT_EQ(grey.specular, (arbolux::ColorValue{1, 1, 1, 1}));
  EXPECT_EQ(grey.emissive, (arbolux::ColorValue{0, 0, 0, 1}));
  EXPECT_EQ(grey.power, 60.0f);
  for (const char* name : {"root", "a", "b", "sub", "c", "deep", "d"}) {
    TreeNode& n = *findNode(*tree, name);
    arbolux::CylinderShape cylinder;
    ASSERT_TRUE(n.cylinderShape(&cylinder)) << name;
    EXPECT_EQ(n.mesh, nullptr) << name << ": the shape is kept, not a mesh";
    EXPECT_EQ(cylinder.slices, 16);
    EXPECT_EQ(cylinder.stacks, 2);
    EXPECT_EQ(cylinder.radius1, n.beamRadius);
    EXPECT_EQ(cylinder.radius2, n.beamRadius);
    EXPECT_EQ(cylinder.length, n.beamLength);
    const float r = n.beamRadius, h = n.beamLength * 0.5f;
    for (auto [got, want] : {std::pair{n.getLocalBoxMin(), arbolux::Vector4(-r, -r, -h, 1)},
                             std::pair{n.getLocalBoxMax(), arbolux::Vector4(r, r, h, 1)}}) {
      EXPECT_NEAR(got.x, want.x, 1e-5f) << name;
      EXPECT_NEAR(got.y, want.y, 1e-5f) << name;
      EXPECT_NEAR(got.z, want.z, 1e-5f) << name;
      EXPECT_EQ(got.w, 1.0f);
    }
    ASSERT_EQ(n.materialCount(), 1u) << name;
    EXPECT_EQ(n.material(0), arbolux::beamMaterialOf(n));
    EXPECT_TRUE(n.isMeshReady());
    if (n.isFile) {
      const Material& m = arbolux::beamMaterialOf(n);
      EXPECT_EQ(m.ambient, m.diffuse);
      EXPECT_EQ(m.diffuse.b, 0.0f);
      EXPECT_EQ(m.diffuse.a, 1.0f);
      EXPECT_GE(m.diffuse.r, 0.2f);
      EXPECT_LE(m.diffuse.r, 0.8f);
      EXPECT_GE(m.diffuse.g, 0.2f);
      EXPECT_LE(m.diffuse.g, 0.8f);
      EXPECT_EQ(m.specular, (arbolux::ColorValue{0, 0, 0, 1}));
      EXPECT_EQ(m.emissive, (arbolux::ColorValue{0, 0, 0, 1}));
      EXPECT_EQ(m.power, 5.0f);
    } else {
      EXPECT_EQ(arbolux::beamMaterialOf(n), grey) << name;
    }
  }
  // A folder's files are its segments: the folder's radius, their own lengths.
  EXPECT_EQ(findNode(*tree, "a")->beamRadius, tree->beamRadius);
  EXPECT_FLOAT_EQ(findNode(*tree, "a")->beamLength + findNode(*tree, "b")->beamLength +
                      tree->beamLength,
                  tree->beamRect.maxX - tree->beamRect.minX);
}

// Colours come from the sequence in build order: folders in pre-order, each
// folder's files in list order, green before red; folders without
// kilobytes draw nothing.
TEST(BeamGeometry, FileColoursFollowTheSequenceInBuildOrder) {
  SequencePredictor predictor;
  ASSERT_TRUE(predictor.found());
  auto tree = built(folder("root", {
      file("a2", 1), file("a1", 2),                       // list order a1, a2
      folder("nothing", {file("z", 0), folder("nothingBelow", {file("zz", 0)})}),
      folder("P", {file("p", 3), folder("Q", {file("q", 4)})}),
      folder("R", {file("r", 5)}),
  }));
  for (const char* name : {"a1", "a2", "p", "q", "r"})
    EXPECT_EQ(arbolux::beamMaterialOf(*findNode(*tree, name)), predictor.nextFile()) << name;
  EXPECT_EQ(arbolux::beamRandom(), predictor.next());  // nothing else was drawn
  for (const char* name : {"nothing", "z", "nothingBelow", "zz"}) {
    TreeNode& n = *findNode(*tree, name);
    EXPECT_FALSE(n.hasMesh()) << name;
    EXPECT_FALSE(n.isMeshReady()) << name;
    EXPECT_EQ(n.materialCount(), 0u) << name;
  }
}

// A cylinder that cannot be made (here: from a footprint that is not a
// number; out of memory takes the same path) leaves its node unbuilt, but
// the node keeps its turn in the colour sequence, so the beams after it
// keep the colours they would have.
TEST(BeamGeometry, ABeamWhoseCylinderCannotBeMadeKeepsItsColourTurn) {
  auto tree = fixtures::buildTree(folder("root", {file("c", 3), file("b", 2), file("a", 1)}));
  arbolux::layoutSlots(*tree, {-10.0f, 10.0f, -5.0f, 5.0f}, true);
  findNode(*tree, "b")->beamRect.minY = std::numeric_limits<float>::quiet_NaN();
  SequencePredictor predictor;
  ASSERT_TRUE(predictor.found());
  arbolux::buildBeamTree(*tree, true);
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(arbolux::beamMaterialOf(*findNode(*tree, name)), predictor.nextFile()) << name;
  const TreeNode& failed = *findNode(*tree, "b");
  EXPECT_FALSE(failed.hasMesh());
  EXPECT_FALSE(failed.isMeshReady());
  EXPECT_TRUE(findNode(*tree, "a")->isMeshReady());
  EXPECT_TRUE(findNode(*tree, "c")->isMeshReady());
}

TEST(BeamGeometry, FolderWhoseKilobytesLieInItsFilesIsInvisible) {
  auto tree = built(folder("root", {file("f", 10), folder("withSub", {file("g", 1), folder("s", {file("h", 1)})}),
                                    folder("filesOnly", {file("i", 3), file("j", 0)}),
                                    folder("zeroSub", {file("k", 4), folder("empty", {})})}));
  struct Row {
    const char* name;
    bool visible;
    float length;  // <0: not checked
  } rows[] = {{"root", true, -1}, {"withSub", true, -1}, {"s", false, 0},   {"filesOnly", false, 0},
              {"zeroSub", false, 0}, {"i", true, -1},   {"j", true, 0},    {"h", true, -1},
              {"f", true, -1}};
  for (const Row& row : rows) {
    TreeNode& n = *findNode(*tree, row.name);
    EXPECT_EQ(n.isVisible(), row.visible) << row.name;
    if (row.length >= 0) {
      EXPECT_EQ(n.beamLength, row.length) << row.name;
    }
  }
  // A file of no kilobytes is a cylinder of no length with its folder's radius.
  EXPECT_EQ(findNode(*tree, "j")->beamRadius, findNode(*tree, "filesOnly")->beamRadius);
  EXPECT_TRUE(findNode(*tree, "j")->isMeshReady());
}

// The tree pass (meshes made ahead on several threads, bounds walks that
// skip what later builds redo) leaves every node as building folder by
// folder in pre-order does, world boxes included; colours aside, which
// continue the sequence.
TEST(BeamGeometry, TreePassEqualsFolderByFolderBuild) {
  std::vector<fixtures::Entry> top;
  for (int a = 0; a < 30; ++a) {
    std::vector<fixtures::Entry> mid;
    for (int b = 0; b < 25; ++b) {
      std::vector<fixtures::Entry> leaves;
      for (int c = 0; c < 30; ++c) leaves.push_back(file("f", (a * 7 + b * 3 + c) % 11));
      if (b % 5 == 0) leaves.push_back(folder("zero", {file("z", 0), folder("zz", {file("z", 0)})}));
      mid.push_back(folder("m", leaves));
    }
    mid.push_back(file("g", a));
    top.push_back(folder("t", mid));
  }
  const fixtures::Entry shape = folder("root", top);
  auto fast = fixtures::buildTree(shape), reference = fixtures::buildTree(shape);
  for (auto* tree : {fast.get(), reference.get()})
    arbolux::layoutSlots(*tree, {-10.0f, 10.0f, -5.0f, 5.0f}, true);
  arbolux::buildBeamTree(*fast, true);
  std::vector<std::pair<TreeNode*, bool>> stack{{reference.get(), true}};
  while (!stack.empty()) {
    auto [node, along] = stack.back();
    stack.pop_back();
    arbolux::buildFolderBeam(*node, along);
    for (size_t i = node->getChildren().size(); i-- > 0;)
      if (!arbolux::childNode(*node, i)->isFile) stack.push_back({arbolux::childNode(*node, i), !along});
  }
  std::vector<std::pair<TreeNode*, TreeNode*>> pairs{{fast.get(), reference.get()}};
  size_t compared = 0;
  const auto same = [](const arbolux::Vector4& a, const arbolux::Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  };
  while (!pairs.empty()) {
    auto [a, b] = pairs.back();
    pairs.pop_back();
    ++compared;
    ASSERT_EQ(a->getChildren().size(), b->getChildren().size());
    EXPECT_EQ(a->beamRadius, b->beamRadius);
    EXPECT_EQ(a->beamLength, b->beamLength);
    EXPECT_EQ(a->beamShift, b->beamShift);
    EXPECT_EQ(a->turnFlag, b->turnFlag);
    EXPECT_EQ(a->isVisible(), b->isVisible());
    EXPECT_EQ(a->isMeshReady(), b->isMeshReady());
    EXPECT_EQ(a->hasMesh(), b->hasMesh());
    EXPECT_EQ(a->materialCount(), b->materialCount());
    EXPECT_TRUE(same(a->getPosition(), b->getPosition()));
    EXPECT_TRUE(same(a->getRotation(), b->getRotation()));
    EXPECT_TRUE(same(a->getLocalBoxMin(), b->getLocalBoxMin()));
    EXPECT_TRUE(same(a->getLocalBoxMax(), b->getLocalBoxMax()));
    ASSERT_TRUE(same(a->getWorldBoxMin(), b->getWorldBoxMin()) &&
                same(a->getWorldBoxMax(), b->getWorldBoxMax()))
        << a->name << " " << compared;
    if (!a->isFile) {
      EXPECT_EQ(arbolux::beamMaterialOf(*a), arbolux::beamMaterialOf(*b));
    }
    for (size_t i = 0; i < a->getChildren().size(); ++i)
      pairs.push_back({arbolux::childNode(*a, i), arbolux::childNode(*b, i)});
  }
  EXPECT_GT(compared, 20000u);
}

// The build says which cylinders it could not make; their nodes are not
// ready. Sizes no cylinder can have (a layout area of NaN) are impossible
// beams, told by node in build order, not memory that ran out.
TEST(BeamGeometry, BuildCountsTheCylindersItCouldNotMake) {
  const fixtures::Entry shape = folder("root", {file("a", 1), folder("s", {file("b", 2)})});
  auto good = fixtures::buildTree(shape);
  arbolux::layoutSlots(*good, {-10.0f, 10.0f, -5.0f, 5.0f}, true);
  EXPECT_EQ(arbolux::buildBeamTree(*good, true).count(), 0u);

  auto bad = fixtures::buildTree(shape);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  arbolux::layoutSlots(*bad, {nan, nan, nan, nan}, true);
  const arbolux::BeamsNotMade notMade = arbolux::buildBeamTree(*bad, true);
  EXPECT_EQ(notMade.count(), 4u);
  EXPECT_EQ(notMade.outOfMemory, 0u);
  EXPECT_EQ(notMade.impossible, 4u);
  ASSERT_EQ(notMade.listed(), 4u);
  const char* const order[] = {"root", "a", "s", "b"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(notMade.firstImpossible[i], findNode(*bad, order[i])) << i;
    EXPECT_FALSE(findNode(*bad, order[i])->isMeshReady()) << order[i];
  }
}

// An infinite radius or length is no cylinder either.
TEST(BeamGeometry, AnInfiniteCylinderIsNotMade) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(arbolux::createCylinder(inf, inf, 1.0f, 16, 2), nullptr);
  EXPECT_EQ(arbolux::createCylinder(1.0f, 1.0f, inf, 16, 2), nullptr);
  EXPECT_NE(arbolux::createCylinder(0.0f, 0.0f, 0.0f, 16, 2), nullptr);
}

}  // namespace

// The build says how far it has come before the first folder and after each
// one, and stops where it is told to: the folders after that are not built.
// With a stop after the first call nothing is built.
TEST(BeamGeometry, BuildReportsItsProgressAndStopsWhenTold) {
  const fixtures::Entry shape =
      folder("root", {file("a", 1), folder("s", {file("b", 2), file("c", 3)}),
                      folder("t", {file("d", 4)})});
  struct Case {
    size_t stopAfterCall;  // 0: never
    std::vector<std::pair<size_t, size_t>> calls;
    std::vector<const char*> built, unbuilt;
  };
  const Case cases[] = {
      {0, {{0, 7}, {2, 7}, {5, 7}, {7, 7}}, {"root", "a", "s", "b", "c", "t", "d"}, {}},
      {2, {{0, 7}, {2, 7}}, {"root", "a"}, {"s", "b", "t", "d"}},
      {1, {{0, 7}}, {}, {"root", "a", "s"}},
  };
  for (const Case& c : cases) {
    auto tree = fixtures::buildTree(shape);
    arbolux::layoutSlots(*tree, {-10.0f, 10.0f, -5.0f, 5.0f}, true);
    std::vector<std::pair<size_t, size_t>> calls;
    arbolux::buildBeamTree(*tree, true, [&](size_t built, size_t toBuild) {
      calls.push_back({built, toBuild});
      return calls.size() != c.stopAfterCall;
    });
    EXPECT_EQ(calls, c.calls) << c.stopAfterCall;
    for (const char* name : c.built) EXPECT_TRUE(findNode(*tree, name)->isMeshReady()) << name;
    for (const char* name : c.unbuilt) EXPECT_FALSE(findNode(*tree, name)->isMeshReady()) << name;
  }
}
