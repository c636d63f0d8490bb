// The orbiting view: turning, zooming, centring, smoothing, and the blend of
// the projections.
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/camera.h"
#include "tests/app/scene_rig.h"

namespace arbolux::test {
namespace {

// Feeds pointer and key input, or targets written directly, to a scene and checks the view's
// numbers frame by frame. updateView turns the input into new targets and moves the current
// values, the eye and the camera towards them; updateProjection blends the displayed matrix on its
// own. A frame of zero seconds lets the targets react while the current values stand still, and a
// frame of one second finishes the movement at once. Input must therefore be set before the
// updateView call that is to see it. Parameterised cases cover turning, zooming, input between
// frames and coming to rest.
constexpr float kPi = std::numbers::pi_v<float>;

// Shows a tree whose file f lies in a sub-folder, off every axis of the
// world: the file's entry, and where it lies.
FileTree::Index showFileOffTheAxes(SceneRig& rig, Vector4* at) {
  using fixtures::file;
  using fixtures::folder;
  rig.show(folder("top", {file("a", 4), folder("sub", {file("f", 4), file("g", 2)})}));
  const FileTree::Index f = rig.shownNode("f");
  EXPECT_TRUE(rig.scene.entryPosition(f, at));
  // Centring is told apart from the initial look-at point, whose x is 0, only if the file lies
  // elsewhere.
  EXPECT_NE(at->x, 0.0f);
  return f;
}

// A drag between two points in a window of the given size, and the change of the target angles in
// radians. Half the width turns yaw by pi, half the height turns pitch by pi/3. In an 800 by 600
// window, 200 pixels left give -200/400 * pi = -pi/2 and 300 pixels up give -300/300 * pi/3 =
// -pi/3.
struct DragCase {
  const char* name;
  int width, height;
  int fromX, fromY, toX, toY;
  float yawChange, pitchChange;
};

class TurnTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(TurnTest, LeftDragChangesTheTargetsOnly) {
  const DragCase& c = GetParam();
  SceneRig rig(c.width, c.height);
  RevivavoDcene& s = rig.scene;
  const float yaw0 = s.view.targetYaw, pitch0 = s.view.targetPitch;

  s.setMouse(true, false, false, false, false, 0, c.fromX, c.fromY);
  s.updateView(0.0f);  // the first frame of a drag only records
  EXPECT_TRUE(s.view.leftDragging);
  EXPECT_EQ(s.view.targetYaw, yaw0);
  EXPECT_EQ(s.view.targetPitch, pitch0);

  s.setMouse(true, false, false, false, false, 0, c.toX, c.toY);
  s.updateView(0.0f);
  EXPECT_NEAR(s.view.targetYaw - yaw0, c.yawChange, 1e-5f);
  EXPECT_NEAR(s.view.targetPitch - pitch0, c.pitchChange, 1e-5f);
  // A width of 1 or a height of 0 has an integer half of zero, so dividing by it would leave an
  // infinity or a NaN in the targets.
  EXPECT_TRUE(std::isfinite(s.view.targetYaw) && std::isfinite(s.view.targetPitch));
  // e = 0: the current values have not moved yet.
  EXPECT_FLOAT_EQ(s.view.yaw, -1.0471976f);
  EXPECT_FLOAT_EQ(s.view.pitch, 0.34906587f);
}

// The width is halved in integers, so 801 gives 400 and a drag of 400 pixels is still exactly pi.
// When either half is zero, neither angle may change: the window 1 pixel wide keeps its pitch
// although the pointer moves 30 pixels down a usable height.
INSTANTIATE_TEST_SUITE_P(
    Drags, TurnTest,
    ::testing::Values(DragCase{"HalfWidthRightIsPi", 800, 600, 100, 100, 500, 100, kPi, 0.0f},
                      DragCase{"FullHeightDownIsTwoThirdsPi", 800, 600, 50, 0, 50, 600, 0.0f,
                               2.0f * kPi / 3.0f},
                      DragCase{"UpAndLeftDecrease", 800, 600, 500, 400, 300, 100, -kPi / 2,
                               -kPi / 3.0f},
                      DragCase{"OddWidthHalvesInIntegers", 801, 600, 0, 0, 400, 0, kPi, 0.0f},
                      DragCase{"HoldingStillChangesNothing", 800, 600, 70, 80, 70, 80, 0, 0},
                      DragCase{"WidthBelowTwoDoesNotTurn", 1, 600, 0, 0, 40, 30, 0, 0},
                      DragCase{"HeightZeroDoesNotTurn", 800, 0, 0, 0, 40, 30, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTest, ReleasingEndsTheDragAndANewOneStartsFresh) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  const float yaw0 = s.view.targetYaw;
  s.setMouse(true, false, false, false, false, 0, 0, 0);
  s.updateView(0.0f);
  s.setMouse(true, false, false, false, false, 0, 200, 0);
  s.updateView(0.0f);
  // The pointer travels 400 pixels with the button up, which must not turn the view.
  s.setMouse(false, false, false, false, false, 0, 600, 0);
  s.updateView(0.0f);
  EXPECT_FALSE(s.view.leftDragging);
  s.setMouse(true, false, false, false, false, 0, 700, 0);  // records, no jump from 200
  s.updateView(0.0f);
  // Only the 200 pixels of the first drag count: 200/400 * pi. Had the old position been kept, the
  // second press would have added 500 pixels more.
  EXPECT_NEAR(s.view.targetYaw - yaw0, kPi / 2, 1e-5f);
}

// A vertical right-button drag. The last two fields are end values, not changes. The step is
// pixels * seconds * 5: 100 pixels at 0.01 s make 5, taking the distance from 30 to 25 or 35, or
// the orthographic size from 25 to 20. 600 pixels at 0.1 s make 300, which the limits of 7 and 5
// cut short.
struct ZoomCase {
  const char* name;
  bool ortho;
  int fromY, toY;
  float seconds;
  float targetDistance, orthoSize;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTest, RightDragZoomsWithinTheLimits) {
  const ZoomCase& c = GetParam();
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  s.setOrtho(c.ortho);
  s.setMouse(false, true, false, false, false, 0, 10, c.fromY);
  s.updateView(c.seconds);  // records
  EXPECT_TRUE(s.view.rightDragging);
  // Holds in the orthographic cases too: the press alone leaves the distance at its initial 30.
  EXPECT_FLOAT_EQ(s.view.targetDistance, 30.0f);
  s.setMouse(false, true, false, false, false, 0, 10, c.toY);
  s.updateView(c.seconds);
  // In both orthographic cases the distance ends at 25, although one drag is 100 pixels long and
  // the other 600, so there it does not follow the length of the drag.
  EXPECT_FLOAT_EQ(s.view.targetDistance, c.targetDistance);
  EXPECT_FLOAT_EQ(s.orthoSize, c.orthoSize);
  const Camera& cam = *s.getCamera();
  if (c.ortho) {
    // A changed size has to reach both orthoProjection and projection; a stale one would go on
    // showing the old zoom.
    EXPECT_EQ(s.orthoProjection, matrixOrthoLH(s.orthoSize, s.orthoSize, cam.nearPlane, cam.farPlane));
    EXPECT_EQ(s.projection, s.orthoProjection);
  } else {
    EXPECT_EQ(s.projection, s.perspectiveProjection);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, ZoomTest,
    ::testing::Values(ZoomCase{"PerspectiveUpZoomsIn", false, 300, 200, 0.01f, 25.0f, 25.0f},
                      ZoomCase{"PerspectiveDownZoomsOut", false, 200, 300, 0.01f, 35.0f, 25.0f},
                      ZoomCase{"PerspectiveStopsAtSeven", false, 600, 0, 0.1f, 7.0f, 25.0f},
                      ZoomCase{"OrthoUpShrinksTheView", true, 300, 200, 0.01f, 25.0f, 20.0f},
                      ZoomCase{"OrthoStopsAtFive", true, 600, 0, 0.1f, 25.0f, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTest, AFrameOfATwelfthSecondReachesEveryTarget) {
  // The share of the way covered is seconds * 12, limited to 1. The first length gives exactly 1;
  // the second would give 6 and overshoot the targets without the limit.
  for (float e : {1.0f / 12.0f, 0.5f}) {
    SceneRig rig;
    RevivavoDcene& s = rig.scene;
    s.view.targetDistance = 12.0f;
    s.view.targetYaw = 2.0f;
    s.view.targetPitch = -0.5f;
    s.view.targetLookAt = Vector4(3.0f, -4.0f, 5.0f);
    s.updateView(e);
    EXPECT_FLOAT_EQ(s.view.distance, 12.0f);
    EXPECT_FLOAT_EQ(s.view.yaw, 2.0f);
    EXPECT_FLOAT_EQ(s.view.pitch, -0.5f);
    EXPECT_FLOAT_EQ(s.view.currentLookAt.x, 3.0f);
    EXPECT_FLOAT_EQ(s.view.currentLookAt.y, -4.0f);
    EXPECT_FLOAT_EQ(s.view.currentLookAt.z, 5.0f);
    EXPECT_EQ(s.view.currentLookAt.w, 1.0f);
  }
}

TEST(ViewTest, AShorterFrameMovesPartOfTheWay) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  s.view.targetDistance = 10.0f;
  s.view.targetLookAt = Vector4(4.0f, 0.0f, 0.0f);
  s.updateView(1.0f / 48.0f);  // t = 1/4
  // A quarter of the way from 30 to 10 is 25, and from 0 to 4 it is 1.
  EXPECT_FLOAT_EQ(s.view.distance, 25.0f);
  EXPECT_FLOAT_EQ(s.view.currentLookAt.x, 1.0f);
}

TEST(ViewTest, TheEyeOrbitsTheLookAtPoint) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  s.view.targetLookAt = Vector4(1.0f, 2.0f, 3.0f);
  // A full second brings the look-at point to its target, so the eye can be computed from final
  // values. Distance, yaw and pitch are still the initial ones.
  s.updateView(1.0f);
  const float d = 30.0f, yaw = -kPi / 3, pitch = kPi / 9;
  // Pitch raises the eye; yaw -pi/3 swings it to +x.
  EXPECT_NEAR(s.view.eye.x, 1.0f - d * std::cos(pitch) * std::sin(yaw), 1e-4f);
  // The eye is the look-at point plus (0, 0, -d) turned by pitch and yaw. Here that is about
  // (25.4, 12.3, -11.1).
  EXPECT_NEAR(s.view.eye.y, 2.0f + d * std::sin(pitch), 1e-4f);
  EXPECT_NEAR(s.view.eye.z, 3.0f - d * std::cos(pitch) * std::cos(yaw), 1e-4f);
  const Camera& cam = *s.getCamera();
  EXPECT_EQ(cam.getPosition().x, s.view.eye.x);
  EXPECT_EQ(cam.getPosition().z, s.view.eye.z);
  EXPECT_EQ(cam.lookAt.y, 2.0f);
}

TEST(ViewTest, SpaceCentresOnTheSelectedNodeOncePerPress) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  s.setKey(VK_SPACE, true);
  s.updateView(0.0f);  // no node: nothing, the key stays down
  EXPECT_TRUE(s.keys()[VK_SPACE]);
  // The look-at target must not move without a node to centre on.
  EXPECT_EQ(s.view.targetLookAt.x, 0.0f);

  Vector4 at;
  s.selectedNode = showFileOffTheAxes(rig, &at);  // the key still down
  s.updateView(0.0f);
  // updateView itself clears the key after centring. A key held down would otherwise pull the view
  // back to the node in later frames.
  EXPECT_FALSE(s.keys()[VK_SPACE]);
  EXPECT_EQ(s.view.targetLookAt.x, at.x);
  EXPECT_EQ(s.view.targetLookAt.y, at.y);
  EXPECT_EQ(s.view.targetLookAt.z, at.z);
}

TEST(ViewTest, ProjectionBlendsElementWiseFromZero) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  // The halves expected below hold only if the blend starts from the zero matrix.
  ASSERT_EQ(s.displayedProjection, Matrix4::zero());
  s.updateProjection(1.0f / 16.0f);  // t = 1/2
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(s.displayedProjection.m[r][c], 0.5f * s.projection.m[r][c]);
  // A long frame is limited to the whole way, so the blend ends on the matrix itself and not
  // beyond it.
  s.updateProjection(1.0f);
  EXPECT_EQ(s.displayedProjection, s.perspectiveProjection);

  // This exchanges only the matrix blended towards. The displayed one still holds the perspective,
  // so half a step lands on the mean of the two.
  s.setOrtho(true);
  s.updateProjection(1.0f / 16.0f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_FLOAT_EQ(s.displayedProjection.m[r][c],
                      0.5f * (s.perspectiveProjection.m[r][c] + s.orthoProjection.m[r][c]));
  // The camera gets the blended matrix, not the one it is heading for, so whatever uses the camera
  // agrees with the picture during a blend.
  EXPECT_EQ(s.getCamera()->getProjectionMatrix(), s.displayedProjection);
}

TEST(ViewTest, InitRestoresTheViewButKeepsLookAtAndProjectionChoice) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  s.setOrtho(true);
  s.view.targetLookAt = Vector4(1.0f, 1.0f, 1.0f);
  s.view.targetDistance = 9.0f;
  // Brings the current look-at point to its target, so that both can be checked for survival after
  // init.
  s.updateView(1.0f);
  s.updateProjection(1.0f);
  const Matrix4 shown = s.displayedProjection;
  s.reset();
  s.init(&rig.host);
  EXPECT_EQ(s.view.distance, 30.0f);
  EXPECT_EQ(s.view.targetYaw, -1.0471976f);
  EXPECT_EQ(s.view.targetLookAt.x, 1.0f);
  EXPECT_EQ(s.view.currentLookAt.x, 1.0f);
  EXPECT_FALSE(s.perspective);
  EXPECT_EQ(s.projection, s.orthoProjection);
  // The displayed matrix is not set back to zero, so a second init does not repeat the start-up
  // blend.
  EXPECT_EQ(s.displayedProjection, shown);
}

// Input between two frames counts in full: a drag whose press, moves and
// release all come before the next frame turns or zooms the view as if every
// event had had a frame of its own.
struct Pointer {
  bool left, right;
  int x, y;
};
// A sequence of pointer states and the total change of the yaw and distance targets it must cause.
struct QuickInputCase {
  const char* name;
  std::vector<Pointer> events;
  float yawChange, distanceChange;
};

class QuickInputTest : public ::testing::TestWithParam<QuickInputCase> {};

TEST_P(QuickInputTest, EventsBetweenTwoFramesCountAsFramesOfTheirOwn) {
  const QuickInputCase& c = GetParam();
  // Both rigs get identical events. One runs a single frame after the last of them, the other a
  // frame after each.
  SceneRig oneFrame, frameEach;
  const float yaw0 = oneFrame.scene.view.targetYaw;
  const float distance0 = oneFrame.scene.view.targetDistance;
  for (const Pointer& p : c.events) {
    oneFrame.scene.setMouse(p.left, p.right, false, false, false, 0, p.x, p.y);
    frameEach.scene.setMouse(p.left, p.right, false, false, false, 0, p.x, p.y);
    frameEach.scene.updateView(0.01f);
  }
  // The length must equal that of the other rig's frames, since zooming scales with the seconds of
  // a frame.
  oneFrame.scene.updateView(0.01f);
  const OrbitView &quick = oneFrame.scene.view, &slow = frameEach.scene.view;
  // Fixed figures come first, because the two rigs could agree with each other and both be wrong.
  EXPECT_NEAR(quick.targetYaw - yaw0, c.yawChange, 1e-5f);
  EXPECT_NEAR(quick.targetDistance - distance0, c.distanceChange, 1e-4f);
  EXPECT_FLOAT_EQ(quick.targetYaw, slow.targetYaw);
  EXPECT_FLOAT_EQ(quick.targetPitch, slow.targetPitch);
  EXPECT_FLOAT_EQ(quick.targetDistance, slow.targetDistance);
  EXPECT_EQ(quick.leftDragging, slow.leftDragging);
  EXPECT_EQ(quick.rightDragging, slow.rightDragging);
}

// The last event has the buttons up, so a frame that looked only at the latest state would see no
// drag at all. With two drags, 200 + 200 pixels turn by pi; counting the stretch from 200 to 600
// made with the button up would give 2 pi.
INSTANTIATE_TEST_SUITE_P(Drags, QuickInputTest,
                         ::testing::Values(
                             // 800 wide: 400 pixels to the right turn by pi.
                             QuickInputCase{"AWholeLeftDrag",
                                            {{true, false, 100, 300},
                                             {true, false, 300, 300},
                                             {true, false, 500, 300},
                                             {false, false, 500, 300}},
                                            kPi,
                                            0.0f},
                             QuickInputCase{"ALeftDragThatCameBack",
                                            {{true, false, 100, 300},
                                             {true, false, 500, 300},
                                             {true, false, 300, 300},
                                             {false, false, 300, 300}},
                                            kPi / 2,
                                            0.0f},
                             // Up by 100 pixels at 0.01 s and 5 per second: 5 units nearer.
                             QuickInputCase{"AWholeRightDrag",
                                            {{false, true, 10, 300},
                                             {false, true, 10, 250},
                                             {false, true, 10, 200},
                                             {false, false, 10, 200}},
                                            0.0f,
                                            -5.0f},
                             QuickInputCase{"TwoDragsOneAfterTheOther",
                                            {{true, false, 0, 0},
                                             {true, false, 200, 0},
                                             {false, false, 200, 0},
                                             {false, false, 600, 0},
                                             {true, false, 600, 0},
                                             {true, false, 800, 0},
                                             {false, false, 800, 0}},
                                            kPi,
                                            0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTest, ASpacePressLetGoBeforeTheFrameStillCentres) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  Vector4 at;
  const FileTree::Index f = showFileOffTheAxes(rig, &at);
  s.selectedNode = f;
  s.setKey(VK_SPACE, true);
  s.setKey(VK_SPACE, false);
  // The key is already up when this frame runs, so the press has to be remembered apart from the
  // key's state.
  s.updateView(0.0f);
  EXPECT_EQ(s.view.targetLookAt.x, at.x);
  EXPECT_EQ(s.view.targetLookAt.z, at.z);
  EXPECT_FALSE(s.keys()[VK_SPACE]);

  // Without a node under the pointer a quick press does nothing, and the
  // key is up afterwards: no later centring.
  s.view.targetLookAt = Vector4(0.0f, 0.0f, 0.0f);
  s.selectedNode = FileTree::kNone;
  s.setKey(VK_SPACE, true);
  s.setKey(VK_SPACE, false);
  s.updateView(0.0f);
  s.selectedNode = f;
  // The earlier frame without a node has used the press up. A key still held down behaves
  // differently: it waits until a node is selected.
  s.updateView(0.0f);
  EXPECT_EQ(s.view.targetLookAt.x, 0.0f);
}

// A glide or a blend at 60 frames a second comes to rest: after a bounded
// number of frames every value is its target exactly and stays so. Without
// the snap the start-up blend stalls a few units in the last place short.
struct RestCase {
  // The start function runs once on a fresh scene and sets what has to move; the test then only
  // runs frames.
  const char* name;
  void (*start)(RevivavoDcene& s);
};

class RestTest : public ::testing::TestWithParam<RestCase> {};

// The glide comes to rest where a step changes nothing, within a few units
// in the last place of the targets; a resting view stays put, whatever the
// length of the next frame, until a target changes.
TEST_P(RestTest, TheViewComesToRest) {
  SceneRig rig;
  RevivavoDcene& s = rig.scene;
  GetParam().start(s);
  int frames = 0;
  // The bound turns a movement that never settles into a failure instead of an endless loop. Both
  // updates are needed in each round, as viewAtRest covers the projection too: the start-up case
  // moves nothing else.
  for (; frames < 400 && !s.viewAtRest(); ++frames) {
    s.updateView(1.0f / 60.0f);
    s.updateProjection(1.0f / 60.0f);
  }
  ASSERT_TRUE(s.viewAtRest()) << "still moving after " << frames << " frames";
  // At 1/60 s the view covers a fifth of the remaining way per frame, so after 20 frames about
  // 0.8^20, or 1.2 percent, is still left.
  EXPECT_GT(frames, 20) << "a glide, not a jump";
  // Relative for large targets, absolute below 1: a target of 12 allows 1.2e-5, a target of 0
  // allows 1e-6, where a purely relative bound would demand equality.
  auto near = [](float value, float target) {
    return std::fabs(value - target) <= 1e-6f * std::max(std::fabs(target), 1.0f);
  };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_TRUE(near(s.displayedProjection.m[i][j], s.projection.m[i][j])) << i << j;
  EXPECT_TRUE(near(s.view.yaw, s.view.targetYaw));
  EXPECT_TRUE(near(s.view.pitch, s.view.targetPitch));
  EXPECT_TRUE(near(s.view.distance, s.view.targetDistance));
  EXPECT_TRUE(near(s.view.currentLookAt.x, s.view.targetLookAt.x));
  EXPECT_TRUE(near(s.view.currentLookAt.z, s.view.targetLookAt.z));
  const Vector4 eye = s.view.eye;
  const Matrix4 shown = s.displayedProjection;
  // The half-second frame is the hard one: it would normally cover the whole way and remove the
  // last tiny difference, a visible change in a resting picture.
  for (float e : {1.0f / 60.0f, 0.5f}) {
    s.updateView(e);
    s.updateProjection(e);
    // Compares bits, so even a change from 0 to -0 counts as movement.
    EXPECT_EQ(std::memcmp(&eye, &s.view.eye, sizeof eye), 0) << e;
    EXPECT_EQ(std::memcmp(&shown, &s.displayedProjection, sizeof shown), 0) << e;
    EXPECT_TRUE(s.viewAtRest()) << e;
  }
  s.view.targetYaw += 0.5f;
  // Asked before any update: the new target alone must end the rest, or a caller that skips frames
  // at rest would never start the glide.
  EXPECT_FALSE(s.viewAtRest()) << "a new target wakes it";
  s.updateView(1.0f / 60.0f);
  EXPECT_NE(std::memcmp(&eye, &s.view.eye, sizeof eye), 0);
}

INSTANTIATE_TEST_SUITE_P(Glides, RestTest,
                         ::testing::Values(RestCase{"TheStartUpBlendFromZero",
                                                    [](RevivavoDcene&) {}},
                                           RestCase{"PerspectiveToOrtho",
                                                    [](RevivavoDcene& s) {
                                                      // Skips the start-up blend, so that only the switch
                                                      // to the orthographic matrix is left to settle.
                                                      s.displayedProjection = s.projection;
                                                      s.setOrtho(true);
                                                    }},
                                           RestCase{"TheTwoDimensionalViewsZeroPitch",
                                                    [](RevivavoDcene& s) {
                                                      s.displayedProjection = s.projection;
                                                      s.twoDView();
                                                    }},
                                           RestCase{"CentringOnAPoint",
                                                    [](RevivavoDcene& s) {
                                                      s.displayedProjection = s.projection;
                                                      s.view.targetLookAt =
                                                          Vector4(-3.25f, 0.5f, 7.0f);
                                                      s.view.targetDistance = 12.0f;
                                                      s.view.targetYaw = 0.0f;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arbolux::test
