// Scene: factory, init and reset, the frame order, the device side.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

using test::FakeHost;
using test::TestScene;

// Checks how a scene makes and registers objects, sets itself up and resets, orders the work of a
// frame, purges removals and follows its device. Tests fill a TestScene through init or
// createObject and read its lists, and some render into a NullDevice that records the calls. The
// order of a frame is checked by comparing positions in that record. An absent call gets the
// position calls.size(), behind all recorded ones, and tests use this to show that something was
// not called. A FakeHost hands size and device to init, and may have no device.
size_t indexOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// withRenderer is the request, created and rendered the expected result. Type 2 is created but
// gets no renderer even on request, while types 0, 3 and 8 return null and leave the lists
// unchanged.
struct FactoryCase {
  int type;
  bool withRenderer;
  bool created;
  bool rendered;
};

TEST(SceneFactory, MakesTheKnownTypesAndNothingElse) {
  const FactoryCase cases[] = {
      {1, true, true, true},  {1, false, true, false}, {2, true, true, false},
      {4, true, true, true},  {0, true, false, false}, {3, true, false, false},
      {8, true, false, false},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.type);
    TestScene scene;
    // The parent is made without a renderer, so that the renderer count below belongs to the
    // object under test alone.
    SceneObject* parent = scene.createObject(1, false);
    const size_t objects = scene.getAllObjects().size();
    SceneObject* object = scene.createObject(c.type, parent, c.withRenderer);
    ASSERT_EQ(object != nullptr, c.created);
    EXPECT_EQ(scene.getAllObjects().size(), objects + (c.created ? 1 : 0));
    EXPECT_EQ(parent->getChildren().size(), c.created ? 1u : 0u);
    EXPECT_EQ(scene.getRenderers().size(), c.rendered ? 1u : 0u);
    // For a refused type the unchanged lists are all there is to check, and the lines below would
    // use a null pointer.
    if (!object) continue;
    EXPECT_EQ(object->getParent(), parent);
    EXPECT_EQ(object->getScene(), &scene);
    EXPECT_EQ(object->hasRenderer(), c.rendered);
    EXPECT_EQ(dynamic_cast<Camera*>(object) != nullptr, c.type == 2);
    EXPECT_EQ(dynamic_cast<BoxObject*>(object) != nullptr, c.type == 4);
    if (c.rendered) {
      const auto& renderer = scene.getRenderers()[0];
      EXPECT_EQ(renderer, object->getRenderer());
      EXPECT_EQ(renderer->getId(), 30);
      EXPECT_EQ(renderer->getScene(), &scene);
      // The link runs both ways: the object holds its renderer, and the renderer leads back to the
      // object.
      EXPECT_EQ(renderer->lockObject().get(), object);
    }
  }
}

TEST(SceneFactory, TheShortFormsUseTheRootAndARenderer) {
  TestScene scene;
  SceneObject* object = scene.createObject(1);
  EXPECT_EQ(object->getParent(), &scene.getRootObject());
  EXPECT_TRUE(object->hasRenderer());
  EXPECT_FALSE(scene.createObject(1, false)->hasRenderer());
  EXPECT_TRUE(scene.createObject(1, object)->hasRenderer());
}

TEST(SceneLifecycle, InitMakesTheBoxThenTheCameraAndTheTexture) {
  NullDevice device;
  FakeHost host(320, 200, &device);
  TestScene scene;
  scene.init(&host);
  // The places in the list are fixed, box first and camera second, and they must be the same again
  // after a reset and a new init.
  ASSERT_EQ(scene.getAllObjects().size(), 2u);
  EXPECT_EQ(scene.getAllObjects()[0].get(), scene.getBoxObject());
  EXPECT_EQ(scene.getAllObjects()[1].get(), scene.getCamera());
  EXPECT_FALSE(scene.getBoxObject()->isVisible());
  EXPECT_TRUE(scene.getBoxObject()->isFrozen());
  EXPECT_EQ(scene.getRootObject().getChildren().size(), 2u);
  ASSERT_NE(scene.getSceneTexture(), nullptr);
  EXPECT_EQ(scene.getSceneTexture()->width(), 320);
  // init runs no frame, so the flag stays set until an active scene has rendered.
  EXPECT_TRUE(scene.isFirstFrame());
}

TEST(SceneLifecycle, ResetThenInitLeavesExactlyTheNewBoxAndCamera) {
  FakeHost host;
  TestScene scene;
  scene.init(&host);
  SceneObject* tree = scene.createObject(1);
  scene.createObject(1, tree);
  // The weak reference watches the old camera without keeping it alive. It expires only if the
  // object list, the root's children and the camera pointer have all let go of it.
  std::weak_ptr<SceneObject> oldCamera = scene.sharedReferenceOf(scene.getCamera());
  scene.reset();
  EXPECT_TRUE(scene.getAllObjects().empty());
  EXPECT_TRUE(scene.getRenderers().empty());
  EXPECT_TRUE(scene.getRootObject().getChildren().empty());
  EXPECT_EQ(scene.getCamera(), nullptr);
  EXPECT_TRUE(oldCamera.expired());
  scene.init(&host);
  ASSERT_EQ(scene.getAllObjects().size(), 2u);
  EXPECT_EQ(scene.getAllObjects()[0].get(), scene.getBoxObject());
  EXPECT_EQ(scene.getAllObjects()[1].get(), scene.getCamera());
  EXPECT_EQ(scene.getRenderers().size(), 1u);  // the box's
}

TEST(SceneLifecycle, AnInactiveSceneRendersNothingAndKeepsItsState) {
  NullDevice device;
  test::ManualCounter counter;
  FakeHost host{640, 480, &device};
  TestScene scene;
  scene.init(&host);
  scene.setAlpha(0.0f);
  scene.fadeIn(1.0f);
  // Leaves one removal pending, which an active frame would purge at its end. It must still be
  // there after the inactive one.
  scene.getCamera()->kill();
  // init has already used the device, so the log is emptied to leave only what render does.
  device.calls.clear();
  scene.setActive(false);
  // A fade is running and the clock moves on, so an unchanged alpha shows that the inactive scene
  // did not advance it.
  counter.advance(20);
  scene.render(0.02f);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_TRUE(scene.isFirstFrame());
  EXPECT_EQ(scene.getAlpha(), 0.0f);
  EXPECT_EQ(scene.getRemovals().size(), 1u);
  EXPECT_FALSE(scene.isActive());
}

TEST(SceneLifecycle, RenderRunsTheFrameInItsOrder) {
  NullDevice device;
  FakeHost host{640, 480, &device};
  TestScene scene;
  scene.init(&host);
  SceneObject* doomed = scene.createObject(1);
  auto* mesh = static_cast<MaterialMeshObject*>(scene.createObject(1));
  // One face with three vertices is enough to get a draw call, and its contents are not filled
  // because only the call is checked.
  mesh->meshSlot() = createMeshFvf(1, 3, MESH_MANAGED, FVF_XYZ);
  mesh->materials.resize(1);
  mesh->setMeshReady(true);
  doomed->kill();
  device.calls.clear();
  scene.render(0.0f);
  const auto& calls = device.calls;
  const size_t target = indexOf(calls, "setRenderTarget 0");
  const size_t clear = indexOf(calls, "clear");
  const size_t view = indexOf(calls, "setTransform 2");
  const size_t draw = indexOf(calls, "drawSubset 0");
  EXPECT_EQ(target, 0u);
  EXPECT_LT(target, clear);
  EXPECT_LT(clear, view);
  EXPECT_LT(view, draw);
  // The comparisons above would also hold if nothing had been drawn, since indexOf then returns
  // calls.size(). This makes sure that the draw took place, and with it the calls before it.
  ASSERT_LT(draw, calls.size());
  EXPECT_EQ(device.clears, std::vector<Color>{0x00C6E2FF});
  EXPECT_FALSE(scene.isFirstFrame());
  EXPECT_TRUE(scene.getRemovals().empty());
  // The box, the camera and the mesh remain, because the doomed object was purged within the same
  // frame.
  EXPECT_EQ(scene.getAllObjects().size(), 3u);
}

TEST(SceneRemoval, OnlyObjectsOfTheListAreScheduledAndEachOnce) {
  TestScene scene;
  SceneObject* listed = scene.createObject(1, false);
  auto stray = std::make_shared<MaterialMeshObject>();
  // The stray knows the scene and hangs under its root but is not in the object list. Its kill
  // therefore schedules nothing, and only listed remains in the removals.
  stray->setScene(&scene);
  scene.getRootObject().addChild(stray);
  stray->kill();
  listed->kill();
  scene.scheduleRemoval(listed);
  scene.scheduleRemoval(nullptr);
  ASSERT_EQ(scene.getRemovals().size(), 1u);
  EXPECT_EQ(scene.sharedReferenceOf(stray.get()), nullptr);
  EXPECT_EQ(scene.sharedReferenceOf(&scene.getRootObject()), nullptr);
  scene.purgeRemoved();
  EXPECT_TRUE(scene.getAllObjects().empty());
  EXPECT_EQ(scene.getRootObject().getChildren().size(), 1u);  // the stray stays
}

TEST(SceneDevice, TheTextureFollowsTheDeviceAndAMissingOneSkipsDrawing) {
  NullDevice device;
  FakeHost host(320, 200, &device);
  TestScene scene;
  scene.init(&host);
  scene.onLostDevice(nullptr);
  EXPECT_EQ(scene.getSceneTexture(), nullptr);
  device.calls.clear();
  scene.render(0.0f);
  // A position equal to the size means that the call is missing: without the texture the frame
  // neither sets the target nor clears.
  EXPECT_EQ(indexOf(device.calls, "clear"), device.calls.size());
  EXPECT_EQ(indexOf(device.calls, "setRenderTarget 0"), device.calls.size());
  // Host and surface description both say 800, so the test does not show which of them sets the
  // width.
  host.width = 800;
  EXPECT_EQ(scene.onResetDevice(&device, SurfaceDesc{800, 200}, nullptr), 0);
  ASSERT_NE(scene.getSceneTexture(), nullptr);
  EXPECT_EQ(scene.getSceneTexture()->width(), 800);
}

TEST(SceneDevice, ZeroSizeOrNoDeviceAtAllStillRuns) {
  {
    NullDevice device;
    FakeHost host(0, 480, &device);
    TestScene scene;
    scene.init(&host);
    EXPECT_EQ(scene.getSceneTexture(), nullptr);
    // Rendering twice covers the first frame and a later one, both without a texture to draw into.
    scene.render(0.0f);
    scene.render(0.0f);
    EXPECT_TRUE(device.clears.empty());
    EXPECT_TRUE(device.draws.empty());
  }
  FakeHost host;
  TestScene scene;
  scene.init(&host);
  scene.getCamera()->setProjection(matrixOrthoLH(10, 10, 0.1f, 100));
  scene.setUpLight(Vector4(1, 1, 1));
  scene.render(0.0f);
  // The box goes at the end of the next frame, so the frame after that shows that rendering copes
  // without it.
  scene.getBoxObject()->kill();
  scene.render(0.0f);
  EXPECT_EQ(scene.getAllObjects().size(), 1u);
  EXPECT_EQ(scene.getBoxObject(), nullptr);  // no reference to the removed box is kept
  scene.render(0.0f);
  // The device callbacks must also cope with a scene that reset has already emptied and that never
  // had a device.
  scene.reset();
  scene.onLostDevice(nullptr);
  scene.onDestroyDevice(nullptr);
}

TEST(SceneDevice, SetUpLightSetsTheAmbientAndOneDirectionalLight) {
  NullDevice device;
  TestScene scene;
  // The device arrives through the reset callback alone, so setting up the light needs neither
  // init nor a host.
  scene.onResetDevice(&device, SurfaceDesc{}, nullptr);
  scene.setUpLight(Vector4(-1, -1, 1));
  EXPECT_EQ(device.getRenderState(RenderState::Ambient), 0xFF787878u);
  EXPECT_EQ(device.getRenderState(RenderState::SpecularEnable), 1u);
  ASSERT_NE(device.light(0), nullptr);
  const Light& light = *device.light(0);
  EXPECT_EQ(light.type, LightType::Directional);
  EXPECT_EQ(light.diffuse, (ColorValue{1, 1, 1, 1}));
  EXPECT_EQ(light.ambient, ColorValue{});
  EXPECT_EQ(light.range, 1000.0f);
  // The direction is stored with length 1: (-1, -1, 1) has length 1.73205, and 1 / 1.73205 is
  // 0.57735.
  EXPECT_NEAR(light.direction.x, -0.57735f, 1e-5f);
  EXPECT_NEAR(light.direction.z, 0.57735f, 1e-5f);
  EXPECT_TRUE(device.lightEnabled(0));
}

TEST(SceneInput, KeysAndMouseAreKeptAsLastReported) {
  TestScene scene;
  scene.setKey(65, true);
  scene.setKey(300, true);  // outside the table: ignored
  // The first three flags are left, right and middle, and the last two numbers are x and y, which
  // may be negative. The other two flags and the 120 are not checked here.
  scene.setMouse(true, false, true, false, false, 120, 12, -3);
  EXPECT_TRUE(scene.isKeyDown(65));
  EXPECT_FALSE(scene.isKeyDown(66));
  EXPECT_TRUE(scene.isMouseLeft());
  EXPECT_FALSE(scene.isMouseRight());
  EXPECT_TRUE(scene.isMouseMiddle());
  EXPECT_EQ(scene.getMouseX(), 12);
  EXPECT_EQ(scene.getMouseY(), -3);
}

}  // namespace
}  // namespace arbolux
