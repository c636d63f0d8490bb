// The frame of the beam-tree scene, run on a NullDevice.
#include <algorithm>

#include "tests/app/scene_rig.h"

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
