// The kept picture on a NullDevice: a frame whose drawing inputs are those of
// the kept picture copies it instead of drawing the list; any change to an
// input draws the list again; the picked box is drawn over it every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

using test::FakeHost;
using test::TestScene;

// Checks when a scene may copy its kept picture and when it has to draw the render list again. The
// fixture puts three beams and a camera in front of a NullDevice that records draws and calls, and
// frame() runs the steps of one frame by hand and reduces the records to counts. Tests usually run
// a frame so that a picture is kept, change something, and compare the counts of the next frames.
// The scene, device and beams are shared between the steps of a test, so the order of frames
// matters.
class ScenePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // init has to come first because it makes the camera that the lines below place.
    scene_.init(&host_);
    for (int i = 0; i < 3; ++i) beams_.push_back(addBeam(static_cast<float>(i)));
    scene_.getCamera()->setPosition(0.0f, 2.0f, -10.0f);
    scene_.getCamera()->setProjection(matrixPerspectiveFovLH(0.785f, 4.0f / 3.0f, 1.0f, 100.0f));
  }

  // Returns a plain pointer to an object the scene owns, so it is good only until the object is
  // purged. The cast relies on type 1 being a MaterialMeshObject.
  MaterialMeshObject* addBeam(float x) {
    auto* beam = static_cast<MaterialMeshObject*>(scene_.createObject(1));
    beam->setPosition(x, 0.0f, 0.0f);
    beam->meshSlot() = createCylinder(0.2f, 0.2f, 1.0f, 8, 1);
    beam->materials.assign(1, Material{});
    beam->setMeshReady(true);
    // The box encloses the cylinder made above: radius 0.2 in x and y, and length 1 along z, so
    // -0.5 to 0.5.
    beam->setLocalBox(Vector4(-0.2f, -0.2f, -0.5f), Vector4(0.2f, 0.2f, 0.5f));
    return beam;
  }

  // A frame in the beam-tree scene's order, with picked marked after the update.
  struct Frame {
    size_t beamDraws = 0, boxDraws = 0, copies = 0;
    bool reused = false;
  };
  Frame frame(SceneObject* picked = nullptr) {
    // Both logs are emptied first, so that the counts cover this frame alone.
    device_.calls.clear();
    device_.draws.clear();
    device_.setRenderTarget(0, scene_.sceneSurface_);
    scene_.updateObjects();
    scene_.updateWorldMatrices();
    scene_.buildRenderList();
    scene_.applyViewMatrix();
    // Updating the objects clears their picked marks, so marking before updateObjects would lose
    // the box.
    scene_.markPicked(picked);
    scene_.drawPicture();
    Frame f;
    // A box is told from a beam by its wire-frame fill mode alone, so a beam drawn in wire frame
    // would count as a box.
    for (const NullDraw& draw : device_.draws)
      (draw.fillMode == FILL_WIREFRAME ? f.boxDraws : f.beamDraws) += 1;
    // The whole string has to match, so the depth copies, logged as "copySurface depth" with an
    // area, are not counted here.
    f.copies = static_cast<size_t>(
        std::count(device_.calls.begin(), device_.calls.end(), std::string("copySurface")));
    f.reused = scene_.pictureReused();
    return f;
  }

  // Members are built in this order and destroyed in reverse: host_ takes the address of device_,
  // and scene_ goes before both of them.
  NullDevice device_{320, 240};
  FakeHost host_{320, 240, &device_};
  TestScene scene_;
  std::vector<MaterialMeshObject*> beams_;
};

TEST_F(ScenePictureTest, AnUnchangedFrameCopiesThePictureAndDrawsOnlyTheBox) {
  const Frame first = frame(beams_[0]);
  EXPECT_FALSE(first.reused);
  EXPECT_EQ(first.beamDraws, 3u);
  // The drawing frame copies once too, since the list is drawn into the kept picture and that is
  // copied to the scene. The number of copies therefore can't tell a redraw from reuse, but
  // beamDraws can.
  EXPECT_EQ(first.copies, 1u);
  EXPECT_EQ(first.boxDraws, 1u);
  for (SceneObject* picked :
       {static_cast<SceneObject*>(beams_[1]), static_cast<SceneObject*>(nullptr)}) {
    const Frame next = frame(picked);
    EXPECT_TRUE(next.reused);
    EXPECT_EQ(next.beamDraws, 0u);
    EXPECT_EQ(next.copies, 1u);
    EXPECT_EQ(next.boxDraws, picked ? 1u : 0u);
  }
}

// Every input of the drawing, changed between two frames, draws the list again.
struct ChangeCase {
  const char* name;
  // The beams come by reference so that a change which destroys one can also take its pointer out
  // of the fixture's list.
  std::function<void(TestScene&, NullDevice&, std::vector<MaterialMeshObject*>&)> change;
};

class PictureChangeTest : public ScenePictureTest,
                          public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PictureChangeTest, DrawsTheListAgain) {
  frame();
  // The picture must be in reuse before the change, or the redraw below would prove nothing.
  ASSERT_TRUE(frame().reused);
  GetParam().change(scene_, device_, beams_);
  const Frame changed = frame();
  EXPECT_FALSE(changed.reused);
  // Two rather than three, because the case that removes an object leaves only two beams.
  EXPECT_GE(changed.beamDraws, 2u);
  EXPECT_EQ(changed.copies, 1u);
  // Kept again, at the latest after the frame that took the renderers'
  // own fill mode back.
  const bool keptAgain = frame().reused || frame().reused;
  EXPECT_TRUE(keptAgain);
}

void setState(NullDevice& d, RenderState state, uint32_t value) { d.setRenderState(state, value); }

INSTANTIATE_TEST_SUITE_P(
    Inputs, PictureChangeTest,
    ::testing::Values(
        ChangeCase{"TheEye", [](TestScene& s, NullDevice&,
                                auto&) { s.getCamera()->setPosition(0.0f, 2.0f, -10.5f); }},
        ChangeCase{"TheProjection",
                   [](TestScene& s, NullDevice&, auto&) {
                     s.getCamera()->setProjection(matrixOrthoLH(25, 25, 1, 100));
                   }},
        ChangeCase{"FogOn", [](TestScene&, NullDevice& d,
                               auto&) { setState(d, RenderState::FogEnable, 1); }},
        ChangeCase{"FogDensity",
                   [](TestScene&, NullDevice& d, auto&) {
                     // The state takes an integer, so the float is passed as its bits. Converting
                     // 0.015 to an integer would give 0.
                     setState(d, RenderState::FogDensity, floatBits(0.015f));
                   }},
        ChangeCase{"FogColour", [](TestScene&, NullDevice& d,
                                   auto&) { setState(d, RenderState::FogColor, 0xFF00FF00); }},
        ChangeCase{"WireFrame", [](TestScene&, NullDevice& d,
                                   auto&) { setState(d, RenderState::FillMode, FILL_WIREFRAME); }},
        ChangeCase{"Ambient", [](TestScene&, NullDevice& d,
                                 auto&) { setState(d, RenderState::Ambient, 0xFF101010); }},
        ChangeCase{"AnObjectAdded",
                   [](TestScene& s, NullDevice&, auto&) {
                     static_cast<MaterialMeshObject*>(s.createObject(1))->setPosition(0, 1, 0);
                   }},
        ChangeCase{"AnObjectRemoved",
                   [](TestScene& s, NullDevice&, auto& beams) {
                     // kill only schedules the removal and purgeRemoved carries it out. The
                     // pointer is then dropped from the list, as it must not be used again.
                     beams.back()->kill();
                     s.purgeRemoved();
                     beams.pop_back();
                   }},
        ChangeCase{"TheContentSaidToChange",
                   [](TestScene& s, NullDevice&, auto& beams) {
                     // The move comes with a contentChanged call, so this case does not show that
                     // a move alone would be noticed.
                     beams[0]->setPosition(0, 3, 0);
                     s.contentChanged();
                   }},
        ChangeCase{"TheJudgeOfDetail",
                   [](TestScene& s, NullDevice&, auto&) { s.judgesDetail = false; }},
        ChangeCase{"Forgotten", [](TestScene& s, NullDevice&, auto&) { s.forgetPicture(); }},
        ChangeCase{"ADeviceReset",
                   [](TestScene& s, NullDevice& d, auto&) {
                     // The new surface has the same 320 x 240 size, so the redraw comes from
                     // losing the device and not from a changed size.
                     s.onLostDevice(nullptr);
                     s.onResetDevice(&d, SurfaceDesc{320, 240}, nullptr);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePictureTest, AViewportOfItsOwnIsAnInput) {
  frame();
  device_.setViewport(Viewport{0, 0, 160, 120, 0.0f, 1.0f});
  // The two keys are taken with nothing but the viewport changed between them, so a difference can
  // only come from it.
  const PictureKey before = scene_.pictureKey();
  device_.setViewport(Viewport{0, 0, 320, 240, 0.0f, 1.0f});
  EXPECT_FALSE(before == scene_.pictureKey());
}

// Only the boxes drawn over the copy read its depth: it is copied around
// them only, and not at all without a box.
TEST_F(ScenePictureTest, DepthIsCopiedOnlyWhereTheBoxLies) {
  // Reads the call log, which frame() empties, so the result covers the last frame only.
  auto depthCopies = [this] {
    std::vector<std::string> found;
    for (const std::string& call : device_.calls)
      if (call.rfind("copySurface depth", 0) == 0) found.push_back(call);
    return found;
  };
  frame();
  EXPECT_TRUE(depthCopies().empty());
  frame(beams_[1]);
  ASSERT_EQ(depthCopies().size(), 1u);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(depthCopies()[0].c_str(), "copySurface depth %d %d %d %d", &x, &y, &w, &h),
            4);
  // The beam's world box, seen on the 320 x 240 viewport, lies inside the area.
  const Matrix4 viewProjection = scene_.getCamera()->getViewMatrix() * scene_.getProjection();
  // The three bits of corner choose between lo and hi for x, y and z. Corner 5, binary 101, takes
  // hi.x, lo.y and hi.z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 lo = beams_[1]->getWorldBoxMin();
    const Vector4 hi = beams_[1]->getWorldBoxMax();
    const Vector4 clip = vec4Transform(
        Vector4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z),
        viewProjection);
    // Maps -1..1 to pixels: x to 0..320, and y upside down, so that 1 becomes row 0 and -1 row
    // 240.
    const float sx = (clip.x / clip.w + 1.0f) * 160.0f, sy = (1.0f - clip.y / clip.w) * 120.0f;
    EXPECT_GE(sx, x);
    EXPECT_LE(sx, x + w);
    EXPECT_GE(sy, y);
    EXPECT_LE(sy, y + h);
  }
  EXPECT_LT(w * h, 320 * 240 / 4) << "not the whole target";

  // A box around the eye reaches behind it: all of the depth.
  scene_.getCamera()->setPosition(1.0f, 0.0f, 0.0f);
  // The eye now stands at the centre of beams_[1], so corners behind it have no usable place on
  // the screen to bound an area with.
  frame(beams_[1]);
  EXPECT_EQ(depthCopies(), std::vector<std::string>{"copySurface depth 0 0 320 240"});
}

TEST_F(ScenePictureTest, WithoutKeepingTheListIsDrawnEveryFrameStraightIntoTheScene) {
  scene_.keepsPicture = false;
  for (int i = 0; i < 3; ++i) {
    const Frame f = frame(beams_[0]);
    EXPECT_FALSE(f.reused);
    EXPECT_EQ(f.beamDraws, 3u);
    EXPECT_EQ(f.copies, 0u);
    EXPECT_EQ(f.boxDraws, 1u);
  }
}

TEST_F(ScenePictureTest, AnObjectNoLongerInTheListGetsNoBoxOverTheKeptPicture) {
  frame();
  beams_[2]->setVisible(false);
  scene_.contentChanged();
  // This frame draws the list without the hidden beam and keeps that picture, so the next one
  // tests the missing box on the copying path.
  frame();
  const Frame kept = frame(beams_[2]);
  EXPECT_TRUE(kept.reused);
  EXPECT_EQ(kept.boxDraws, 0u);
}

// Lit beams are drawn again over the kept picture in their own material, with
// the depth copied where they lie; the picture stays, and without them it is
// only copied again.
TEST_F(ScenePictureTest, LitBeamsAreDrawnOverTheKeptPictureWithoutDrawingItAgain) {
  frame();
  Scene::LitBeam lit;
  lit.world = beams_[1]->world;
  // The shape must be available, as the lit beam is described by its own cylinder, matrix,
  // material and box instead of a pointer to the object.
  ASSERT_TRUE(beams_[1]->cylinderShape(&lit.cylinder));
  lit.material.emissive = {0.5f, 0.0f, 0.5f, 1.0f};
  lit.boxLo = beams_[1]->getWorldBoxMin();
  lit.boxHi = beams_[1]->getWorldBoxMax();
  scene_.setLitBeams({lit});
  // The second round shows that drawing the lit beam has not spoiled the kept picture.
  for (int i = 0; i < 2; ++i) {
    const Frame drawn = frame();
    EXPECT_TRUE(drawn.reused) << "the picture is kept";
    // One draw is the lit beam alone. Drawing the list again would add the three beams.
    ASSERT_EQ(drawn.beamDraws, 1u);
    EXPECT_EQ(device_.draws[0].material, lit.material);
    EXPECT_EQ(device_.draws[0].world, beams_[1]->world);
    EXPECT_NE(std::find_if(device_.calls.begin(), device_.calls.end(),
                           [](const std::string& call) {
                             return call.rfind("copySurface depth", 0) == 0;
                           }),
              device_.calls.end())
        << "its depth is copied";
  }
  scene_.setLitBeams({});
  EXPECT_EQ(frame().beamDraws, 0u) << "the picture is copied";
}

}  // namespace
}  // namespace arbolux
