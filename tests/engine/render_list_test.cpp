// The render list and the mesh renderer, on the NullDevice.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

class RenderListTest : public ::testing::Test {
 protected:
  RenderListTest() { scene.init(&host); }

  // A drawable mesh object: one triangle, with the given number of materials.
  MaterialMeshObject* meshObject(size_t materials) {
    // The cast relies on kind 1 being created as a MaterialMeshObject; the compiler does not check
    // it.
    auto* object = static_cast<MaterialMeshObject*>(scene.createObject(1));
    object->meshSlot() = createMeshFvf(1, 3, MESH_MANAGED, FVF_XYZ);
    object->materials.resize(materials);
    object->textures.resize(materials, nullptr);
    object->setMeshReady(true);
    return object;
  }

  // A lit cylinder of radius r and length 2r at position.
  MaterialMeshObject* cylinder(float r, const Vector4& position) {
    MaterialMeshObject* object = meshObject(1);
    // Replaces the triangle meshObject put in; the box set next encloses the cylinder, which is 2r
    // long.
    object->meshSlot() = createCylinder(r, r, 2 * r, 16, 2);
    object->setLocalBox(Vector4(-r, -r, -r), Vector4(r, r, r));
    object->setPosition(position);
    return object;
  }

  // Brings the scene up to the finished render list but draws nothing, so a test can still change
  // picks or flags before drawing. The view matrix is not applied either: a test that depends on
  // the camera does that itself.
  void frame() {
    scene.updateObjects();
    scene.updateWorldMatrices();
    scene.buildRenderList();
  }

  size_t draws(MeshDetail detail) const {
    size_t n = 0;
    for (const NullDraw& draw : device.draws) n += draw.detail == detail;
    return n;
  }

  // The order matters: the host takes the device's address, and the scene, declared last, is
  // destroyed before both.
  NullDevice device;
  test::FakeHost host{640, 480, &device};
  test::TestScene scene;
};

TEST_F(RenderListTest, OnlyVisibleUnfrozenObjectsWithRenderersAreListed) {
  SceneObject* shown = meshObject(1);
  SceneObject* frozenParent = meshObject(1);
  scene.createObject(1, frozenParent);
  meshObject(1)->setVisible(false);
  scene.createObject(1, false);
  // Freezing the parent takes its child off the list as well, though the child itself was never
  // frozen. Of the five objects made here one remains.
  frozenParent->setFrozen(true);
  frame();
  ASSERT_EQ(scene.getUsedRenderList().size(), 1u);
  EXPECT_EQ(scene.getUsedRenderList()[0], shown);
}

TEST_F(RenderListTest, RenderersAreDrawnInTheOrderOfTheirIds) {
  MaterialMeshObject* late = meshObject(1);
  MaterialMeshObject* early = meshObject(1);
  // The object made first gets the higher id, so drawing in order of creation would fail the test.
  late->getRenderer()->setId(40);
  late->setPosition(1, 0, 0);
  frame();
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].mesh, early->mesh.get());
  EXPECT_EQ(device.draws[1].mesh, late->mesh.get());
  EXPECT_EQ(device.draws[1].world, *late->getWorld());
  // Drawing leaves the scene's current world at identity, not at that of the last object drawn.
  EXPECT_EQ(scene.getCurrentWorld(), Matrix4::identity());
}

TEST_F(RenderListTest, ANullEntryIsReportedAndSkipped) {
  test::LogRecorder log;
  // Setting a null renderer does not take the object off the list: its entry stays and is met
  // while drawing, and the object after it must still be drawn.
  meshObject(1)->setRenderer(nullptr);
  meshObject(1);
  frame();
  scene.drawRenderList();
  EXPECT_EQ(log.count("Renderer in usedRenderList is NULL!!!!"), 1u);
  EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(RenderListTest, MaterialsAreDrawnLitAndASubsetWithoutTextureKeepsThePrevious) {
  MaterialMeshObject* object = meshObject(2);
  NullTexture texture(4, 4);
  // Only subset 0 gets a texture. The null one of subset 1 leaves the stage as it is, so subset 1
  // is drawn with the same texture; the stage is cleared once drawing is over.
  object->textures[0] = &texture;
  object->materials[1].power = 5.0f;
  frame();
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_TRUE(device.draws[0].lighting);
  EXPECT_EQ(device.draws[0].fillMode, static_cast<uint32_t>(FILL_SOLID));
  EXPECT_EQ(device.draws[1].subset, 1u);
  EXPECT_EQ(device.draws[1].texture, &texture);
  EXPECT_EQ(device.draws[1].material.power, 5.0f);
  EXPECT_EQ(device.getTexture(0), nullptr);
  EXPECT_EQ(device.getSamplerState(0, SamplerState::MipFilter), static_cast<uint32_t>(TEXF_LINEAR));
  // Each beginScene was matched by an endScene.
  EXPECT_EQ(device.sceneDepth(), 0);
}

// A renderer that draws any object serves every object it is attached to:
// listed once, it keeps drawing each entry as itself (its world, its
// material) while objects leave.
TEST_F(RenderListTest, OneRendererThatDrawsAnyObjectDrawsEachOfItsObjects) {
  const auto shared = std::make_shared<MeshRenderer>(true);
  std::vector<std::shared_ptr<MaterialMeshObject>> objects;
  for (int i = 0; i < 3; ++i) {
    auto object = std::make_shared<MaterialMeshObject>();
    object->meshSlot() = createMeshFvf(1, 3, MESH_MANAGED, FVF_XYZ);
    object->materials.assign(1, Material{});
    // Powers 1, 2 and 3 tell the draws apart, as do the x positions 0, 1 and 2.
    object->materials[0].power = static_cast<float>(i + 1);
    object->setMeshReady(true);
    object->setPosition(static_cast<float>(i), 0, 0);
    scene.adoptObject(object, &scene.getRootObject(), shared);
    objects.push_back(object);
  }
  const auto entriesOf = [&] {
    return std::count(scene.getRenderers().begin(), scene.getRenderers().end(), shared);
  };
  EXPECT_EQ(entriesOf(), 1);
  // The renderer keeps no object of its own here, so what it draws has to come from the entry in
  // the render list.
  EXPECT_EQ(shared->lockObject(), nullptr) << "bound to none";
  frame();
  ASSERT_EQ(scene.getUsedRenderList().size(), 3u);
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scene.getUsedRenderList()[i], objects[i].get());
    EXPECT_EQ(device.draws[i].world, matrixTranslation(static_cast<float>(i), 0, 0)) << i;
    EXPECT_EQ(device.draws[i].material.power, static_cast<float>(i + 1)) << i;
  }

  objects[1]->kill();
  // The kill alone only queues the removal; the purge carries it out. The shared renderer must
  // stay registered, since two objects still use it.
  scene.purgeRemoved();
  EXPECT_EQ(entriesOf(), 1);
  frame();
  device.draws.clear();
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 2u);
  // The list is now the first and third object, so the second draw has power 3.
  EXPECT_EQ(device.draws[1].material.power, 3.0f);
}

TEST_F(RenderListTest, AMeshThatIsNotReadyIsNotDrawn) {
  meshObject(1)->setMeshReady(false);
  frame();
  scene.drawRenderList();
  EXPECT_TRUE(device.draws.empty());
}

TEST_F(RenderListTest, APickedObjectIsFramedByTheBoxAsAnUnlitWireFrame) {
  MaterialMeshObject* object = meshObject(1);
  // The lower corner stays at the origin, so the box from there to (2, 4, 6) has its centre at (1,
  // 2, 3) and half extents of the same numbers, as checked below.
  object->setLocalBox(object->getLocalBoxMin(), Vector4(2, 4, 6));
  frame();
  // Picked after the list was built: the frame is decided while drawing, so no new list is needed.
  object->setPicked(true);
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 2u);
  const NullDraw& box = device.draws[1];
  EXPECT_EQ(box.mesh, scene.getBoxObject()->mesh.get());
  EXPECT_EQ(box.world, matrixTranslation(1, 2, 3));
  EXPECT_EQ(box.fillMode, static_cast<uint32_t>(FILL_WIREFRAME));
  EXPECT_FALSE(box.lighting);
  // The wire frame mode must not leak into what is drawn after the box.
  EXPECT_EQ(device.getRenderState(RenderState::FillMode), static_cast<uint32_t>(FILL_SOLID));
  const Vector3 half = scene.getBoxObject()->halfExtents;
  EXPECT_EQ(half.x, 1.0f);
  EXPECT_EQ(half.y, 2.0f);
  EXPECT_EQ(half.z, 3.0f);

  device.draws.clear();
  scene.showPickedBox = false;
  scene.drawRenderList();
  EXPECT_EQ(device.draws.size(), 1u);
}

// The camera at (0, 0, -5) looks at the origin through a 90 degree view: a
// cylinder in view, one off to the side (picked: its box is still drawn) and
// one a hundredth of a pixel across far off.
TEST_F(RenderListTest, CylindersOutsideTheViewAreLeftOutAndTinyOnesDrawnCoarse) {
  Camera& camera = *scene.getCamera();
  camera.setPosition(0, 0, -5);
  camera.setLookAt(0, 0, 0);
  camera.setProjection(
      matrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 640.0f / 480.0f, 0.1f, 100.0f));
  MaterialMeshObject* shown = cylinder(0.5f, {0, 0, 0});
  // Five units in front of the camera the view reaches about 6.7 to each side (5 times 4/3), so x
  // = 50 is far outside it.
  MaterialMeshObject* aside = cylinder(0.5f, {50, 0, 0});
  // At a distance of 65 the view is 130 units high over 480 pixels, which leaves a cylinder 0.02
  // across with less than a tenth of a pixel.
  MaterialMeshObject* tiny = cylinder(0.01f, {0, 0, 60});
  frame();
  aside->setPicked(true);
  // View and detail are judged during drawing, so the camera has to be applied first.
  scene.applyViewMatrix();
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 3u);  // two cylinders and the box around the picked one
  EXPECT_EQ(device.draws[0].mesh, shown->mesh.get());
  EXPECT_EQ(device.draws[0].detail, MeshDetail::full);
  EXPECT_EQ(device.draws[1].mesh, tiny->mesh.get());
  EXPECT_EQ(device.draws[1].detail, MeshDetail::coarse);
  EXPECT_EQ(device.draws[2].mesh, scene.getBoxObject()->mesh.get());
  device.present();
  // The box is the third draw but does not count as a cylinder.
  EXPECT_EQ(device.stats().cylinderDraws, 2u);
  EXPECT_EQ(device.stats().coarseCylinders, 1u);

  device.draws.clear();
  // The switch turns off both judgements: the same list now gives all three cylinders and the box
  // in full detail, the one outside the view included.
  scene.judgesDetail = false;
  scene.drawRenderList();
  EXPECT_EQ(draws(MeshDetail::full), 4u);
  EXPECT_EQ(draws(MeshDetail::coarse), 0u);
}

}  // namespace
}  // namespace arbolux
