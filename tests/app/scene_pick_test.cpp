// The pick of the beam-tree scene's frame, through its camera and the
// application's size: selection, the panel's texts, the two-dimensional view.
#include <cmath>

#include "beamtree/beam_tree_object.h"
#include "engine/camera.h"
#include "tests/app/scene_rig.h"
#include "tests/app/view_frame.h"

namespace arbolux::test {
namespace {

// The pixel at which a world point appears.
std::pair<int, int> pixelOf(SceneRig& rig, const Vector4& p) {
  Viewport vp;
  vp.width = rig.host.width;
  vp.height = rig.host.height;
  RevivavoDcene& s = rig.scene;
  Vector3 v = vec3Project(p.xyz(), vp, s.getProjection(), s.getCamera()->getViewMatrix(),
                          Matrix4::identity());
  return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

// Data holds c (5 kB) and sub, which holds y1 (4 kB) and y2 (2 kB): Data's
// files lie along its beam (world z), sub's across it (world y); sub's
// kilobytes all lie in its files, so its own cylinder is not drawn.
struct ScenePickTest : ::testing::Test {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  FileTree::Index c = FileTree::kNone;

  void SetUp() override {
    rig.show(fixtures::folder("Data", {fixtures::file("c", 5),
                                       fixtures::folder("sub", {fixtures::file("y1", 4),
                                                                fixtures::file("y2", 2)})}));
    c = rig.shownNode("c");
    ASSERT_NE(c, FileTree::kNone);
    frame(0, 0);  // settle the view
  }
  void frame(int mouseX, int mouseY) { viewAndPick(s, mouseX, mouseY); }
  std::string text(int id) { return rig.control(id)->textUtf8(); }
  // The pixel at which the entry's beam is centred.
  std::pair<int, int> pixelOfEntry(FileTree::Index i) {
    Vector4 at;
    EXPECT_TRUE(s.entryPosition(i, &at)) << i;
    return test::pixelOf(rig, at);
  }
  // The one object that draws the tree.
  const BeamTreeObject* beamTree() const {
    for (const auto& object : s.getAllObjects())
      if (auto* tree = dynamic_cast<const BeamTreeObject*>(object.get())) return tree;
    return nullptr;
  }
};

TEST_F(ScenePickTest, ThePointerOverABeamSelectsIt) {
  auto [x, y] = pixelOfEntry(c);
  frame(x, y);
  EXPECT_EQ(s.selectedNode, c);
  ASSERT_NE(beamTree(), nullptr);
  EXPECT_TRUE(beamTree()->isPicked());
  EXPECT_EQ(beamTree()->pickedEntry(), c);
}

// The beam under the pointer is described from its entry.
TEST_F(ScenePickTest, ThePointerOverABeamDescribesIt) {
  auto [x, y] = pixelOfEntry(c);
  frame(x, y);
  ASSERT_EQ(s.selectedNode, c);
  EXPECT_EQ(text(kHeaderText), "File c");
  EXPECT_EQ(text(kBodyText), "Size: 5 kB\nin folder /Data/");
}

TEST_F(ScenePickTest, EmptyBackgroundSelectsNothingAndEmptiesTheTexts) {
  auto [x, y] = pixelOfEntry(c);
  frame(x, y);
  frame(3, 3);
  EXPECT_EQ(s.selectedNode, FileTree::kNone);
  EXPECT_FALSE(beamTree()->isPicked());  // cleared by the frame's update
  EXPECT_EQ(text(kHeaderText), "");
  EXPECT_EQ(text(kBodyText), "");
}

TEST(ScenePick, WithoutATreeNothingChanges) {
  SceneRig rig;
  viewAndPick(rig.scene, 400, 300);
  EXPECT_EQ(rig.scene.selectedNode, FileTree::kNone);
  EXPECT_EQ(rig.control(kHeaderText)->textUtf8(), "Load a directory to display");
}

TEST_F(ScenePickTest, TheTwoDimensionalViewPicksAcrossEveryAxis) {
  s.setOrtho(true);
  s.twoDView();
  frame(0, 0);  // settle the view
  const ShownBeams& beams = *s.shownBeams();
  for (const char* name : {"c", "y1"}) {
    const FileTree::Index i = rig.shownNode(name);
    auto [x, y] = pixelOfEntry(i);
    frame(x, y);
    EXPECT_EQ(s.selectedNode, i) << name;
    // Every ray runs along -x, at right angles to the beam's own axis.
    ASSERT_NE(beams.beamOf(i), ShownBeams::kNoBeam) << name;
    const BeamInstance& beam = beams.list.beam(beams.beamOf(i));
    EXPECT_NEAR(beam.world[0][2], 0.0f, 1e-4f) << name;
  }
  // One along z, the other along y: the two axes across the view.
  const BeamInstance& alongZ = beams.list.beam(beams.beamOf(rig.shownNode("c")));
  const BeamInstance& alongY = beams.list.beam(beams.beamOf(rig.shownNode("y1")));
  EXPECT_NEAR(std::fabs(alongZ.world[2][2]), 1.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(alongY.world[1][2]), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace arbolux::test
