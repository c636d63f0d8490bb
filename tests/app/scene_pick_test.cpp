// The pick of the beam-tree scene's frame, through its camera and the
// application's size: selection, the panel's texts, the two-dimensional view.
#include <cmath>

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

struct ScenePickTest : ::testing::Test {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  std::shared_ptr<TreeNode> root, file;

  void SetUp() override {
    root = makeBeam({0, 0, 0}, 1, 0);  // a folder whose kilobytes lie in its files
    root->name = "Data";
    file = makeBeam({0, 0, 0}, 0.5f, 2, alongX());
    file->isFile = true;
    file->name = "c";
    file->size = file->leafSize = 5;
    root->addChild(file);
    for (auto* node : {root.get(), file.get()}) node->setScene(&s);
    s.getRootObject().addChild(root);
    s.addObject(root);
    s.addObject(file);
    s.treeRoot = root.get();
  }
  void frame(int mouseX, int mouseY) { viewAndPick(s, mouseX, mouseY); }
  std::string text(int id) { return rig.control(id)->textUtf8(); }
  std::pair<int, int> pixelOf(const Vector4& p) { return test::pixelOf(rig, p); }
};

TEST_F(ScenePickTest, ThePointerOverABeamSelectsIt) {
  frame(400, 300);  // the centre of the view looks at the origin
  EXPECT_EQ(s.selectedNode, file.get());
  EXPECT_TRUE(file->isPicked());
}

// A loaded tree's beam under the pointer is described from its entry.
TEST(ScenePick, ThePointerOverALoadedBeamDescribesIt) {
  SceneRig rig;
  rig.show(fixtures::folder("Data", {fixtures::file("c", 5), fixtures::file("d", 3)}));
  TreeNode* c = rig.shownNode("c");
  viewAndPick(rig.scene, 0, 0);  // settle the view
  auto [x, y] = pixelOf(rig, c->getWorldPosition());
  viewAndPick(rig.scene, x, y);
  ASSERT_EQ(rig.scene.selectedNode, c);
  EXPECT_EQ(rig.control(kHeaderText)->textUtf8(), "File c");
  EXPECT_EQ(rig.control(kBodyText)->textUtf8(), "Size: 5 kB\nin folder /Data/");
}

TEST_F(ScenePickTest, EmptyBackgroundSelectsNothingAndEmptiesTheTexts) {
  frame(400, 300);
  frame(3, 3);
  EXPECT_EQ(s.selectedNode, nullptr);
  EXPECT_FALSE(file->isPicked());  // cleared by the frame's update
  EXPECT_EQ(text(kHeaderText), "");
  EXPECT_EQ(text(kBodyText), "");
}

TEST_F(ScenePickTest, WithoutATreeNothingChanges) {
  s.treeRoot = nullptr;
  frame(400, 300);
  EXPECT_EQ(s.selectedNode, nullptr);
  EXPECT_EQ(text(kHeaderText), "Load a directory to display");
}

TEST_F(ScenePickTest, TheTwoDimensionalViewPicksAcrossEveryAxis) {
  // Beams lying across the view direction (-x): one along z, one along y.
  auto alongZ = makeBeam({0, 3, 4}, 0.5f, 2);
  auto alongY = makeBeam({0, -3, -4}, 0.5f, 2, {kPi / 2, 0, 0});
  for (auto& beam : {alongZ, alongY}) {
    beam->isFile = true;
    beam->setScene(&s);
    root->addChild(beam);
    s.addObject(beam);
  }
  s.setOrtho(true);
  s.twoDView();
  frame(0, 0);  // settle the view
  for (auto& beam : {alongZ, alongY}) {
    auto [x, y] = pixelOf(beam->getWorldPosition());
    frame(x, y);
    EXPECT_EQ(s.selectedNode, beam.get());
    // Every ray runs along -x, at right angles to the beam's own axis.
    Vector4 az;
    beam->directionToWorld(&az, Vector4(0, 0, 1));
    EXPECT_NEAR(az.x, 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace arbolux::test
