// The frame of the beam-tree scene, run on a NullDevice.
#include <algorithm>
#include <filesystem>

#include "tests/app/scene_rig.h"
#include "tests/support/fixtures.h"

namespace arbolux::test {
namespace {

size_t indexOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

TEST(FrameTest, TheFirstFrameLaysOutTheLightsAndDrawsThePanelLast) {
  SceneRig rig(800, 600, true);
  NullDevice& d = *rig.device();
  d.calls.clear();
  rig.scene.render(0.02f);
  EXPECT_EQ(rig.control(kLoadDirectoryButton)->y(), 528);
  EXPECT_EQ(d.getRenderState(RenderState::Ambient), 0xFF787878u);
  ASSERT_NE(d.light(0), nullptr);
  EXPECT_TRUE(d.lightEnabled(0));
  EXPECT_EQ(d.sceneDepth(), 0);
  EXPECT_LT(indexOf(d.calls, "beginScene"), d.calls.size());
  EXPECT_FALSE(rig.scene.isFirstFrame());
  // The projection blend starts from zero: 0.02 s at 8 per second is t = 0.16.
  EXPECT_FLOAT_EQ(rig.scene.displayedProjection.m[0][0], 0.16f * rig.scene.projection.m[0][0]);
}

TEST(FrameTest, AResizeLaysThePanelOutAgainOnTheNextFrame) {
  SceneRig rig(800, 600, true);
  rig.scene.render(0.02f);
  rig.host.width = 1000;
  rig.host.height = 700;
  rig.scene.render(0.02f);
  EXPECT_EQ(rig.control(kLoadDirectoryButton)->y(), 616);
  EXPECT_EQ(rig.control(kFogBox)->y(), 651);
}

TEST(FrameTest, AnInactiveSceneDoesNothing) {
  SceneRig rig(800, 600, true);
  rig.scene.setActive(false);
  rig.device()->calls.clear();
  rig.scene.render(0.02f);
  EXPECT_TRUE(rig.device()->calls.empty());
  EXPECT_TRUE(rig.scene.isFirstFrame());
  EXPECT_EQ(rig.control(kLoadDirectoryButton)->y(), 0);
}

TEST(FrameTest, RunsWithoutADevice) {
  SceneRig rig(800, 600, false);
  rig.scene.render(0.02f);
  rig.scene.render(0.02f);
  EXPECT_EQ(rig.control(kLoadDirectoryButton)->y(), 528);
  EXPECT_NE(rig.scene.getCamera(), nullptr);
}

}  // namespace
}  // namespace arbolux::test

namespace arbolux::test {
namespace {

// A folder shown in the scene's frames on a NullDevice, at 60 frames a second.
struct LoadedSceneTest : ::testing::Test {
  fixtures::TempDir dir{"arbolux-frame"};
  std::filesystem::path path = dir.path();
  SceneRig rig{800, 600, true};
  RevivavoDcene& s = rig.scene;

  void SetUp() override {
    std::filesystem::create_directories(path / "sub");
    for (auto [name, kilobytes] : {std::pair{"a", 30}, {"b", 10}, {"sub/c", 20}})
      fixtures::makeFile((path / name).string(), int64_t{kilobytes} * 1024);
    s.openDirectory(path.string());
    ASSERT_EQ(s.waitForLoad(), LoadResult::succeeded);
  }
  // One frame; the beams it drew (as meshes or instances).
  uint64_t frame() {
    rig.device()->present();  // closes the statistics of the frame before
    s.render(1.0f / 60.0f);
    rig.device()->present();
    const DeviceStats stats = rig.device()->stats();
    return stats.cylinderDraws + stats.beamsDrawn + stats.points;
  }
};

TEST_F(LoadedSceneTest, ASceneAtRestKeepsItsPictureAndAsksForNoFrame) {
  int frames = 0;
  while (s.animating() && frames < 400) {
    // Its last steps may move the view by less than its matrices show.
    const uint64_t drawn = frame();
    if (frames < 60) {
      EXPECT_GT(drawn, 0u) << "a gliding view draws its beams, frame " << frames;
    }
    ++frames;
  }
  ASSERT_FALSE(s.animating()) << "the start-up blend ends";
  EXPECT_GT(frames, 60);
  frame();  // the first frame at rest draws the view it came to
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame(), 0u);
    EXPECT_TRUE(s.pictureReused());
    EXPECT_FALSE(s.animating());
  }
  // A drag turns the view: it glides, draws, and comes to rest again.
  s.setMouse(true, false, false, false, false, 0, 100, 100);
  s.setMouse(true, false, false, false, false, 0, 300, 100);
  s.setMouse(false, false, false, false, false, 0, 300, 100);
  EXPECT_GT(frame(), 0u);
  EXPECT_TRUE(s.animating());
  for (frames = 0; s.animating() && frames < 400; ++frames) frame();
  EXPECT_FALSE(s.animating());
  frame();
  EXPECT_EQ(frame(), 0u);
}

TEST_F(LoadedSceneTest, TheRedrawModeDrawsEveryFrame) {
  s.keepsPicture = false;
  for (int i = 0; i < 200; ++i) frame();
  ASSERT_FALSE(s.animating());
  EXPECT_GT(frame(), 0u);
  EXPECT_FALSE(s.pictureReused());
}

}  // namespace
}  // namespace arbolux::test
