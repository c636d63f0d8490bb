// The render list drawn from retained beam instances (BeamListDrawer), on
// the NullDevice: in the list's order, whole subtrees outside the view left
// out, made again only when what the list shows changed; lists it cannot
// draw exactly are left to the renderers.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "beamtree/beam_list_drawer.h"
#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "render/draw_budget.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/beam_materials.h"

namespace arbolux {
namespace {

using test::fileMaterial;
using test::folderMaterial;

class BeamListTest : public ::testing::Test {
 protected:
  BeamListTest() {
    scene.init(&host);
    scene.listDrawer = &drawer;
    Camera& camera = *scene.getCamera();
    camera.setPosition(0, 0, -5);
    camera.setLookAt(0, 0, 0);
    camera.setProjection(
        matrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 640.0f / 480.0f, 0.1f, 100.0f));
  }
  ~BeamListTest() override { scene.listDrawer = nullptr; }

  MaterialMeshObject* beam(SceneObject* parent, const Vector4& position, const Material& material,
                   float radius = 0.2f) {
    auto* object = static_cast<MaterialMeshObject*>(parent ? scene.createObject(1, parent)
                                                   : scene.createObject(1));
    object->meshSlot() = createCylinder(radius, radius, 1.0f, 16, 2);
    object->materials = {material};
    object->textures = {nullptr};
    object->setLocalBox(Vector4(-radius, -radius, -0.5f), Vector4(radius, radius, 0.5f));
    object->setPosition(position);
    object->setMeshReady(true);
    return object;
  }
  // A folder with two files and a sub-folder with one, and a folder far off
  // to the side with two files: seven beams, the last three out of view.
  void makeTree() {
    root = beam(nullptr, {0, 0, 0}, folderMaterial());
    beam(root, {0.5f, 0, 0}, fileMaterial(0.3f, 0.7f));
    beam(root, {0, 0.5f, 0}, fileMaterial(0.6f, 0.2f));
    MaterialMeshObject* sub = beam(root, {0, 0, 1}, folderMaterial());
    beam(sub, {0, 0.3f, 0}, fileMaterial(0.5f, 0.5f));
    aside = beam(nullptr, {80, 0, 0}, folderMaterial());
    beam(aside, {0, 1, 0}, fileMaterial(0.4f, 0.4f));
    beam(aside, {0, 2, 0}, fileMaterial(0.4f, 0.5f));
  }
  void frame() {
    device.instanceDraws.clear();
    device.draws.clear();
    scene.updateObjects();
    scene.updateWorldMatrices();
    scene.buildRenderList();
    scene.applyViewMatrix();
    scene.drawRenderList();
  }

  BeamListDrawer drawer{BeamMaterials{{folderMaterial()}, {fileMaterial(0, 0)}}};
  NullDevice device;
  test::FakeHost host{640, 480, &device};
  test::TestScene scene;
  MaterialMeshObject* root = nullptr;
  MaterialMeshObject* aside = nullptr;
};

TEST_F(BeamListTest, TheListIsDrawnInOrderWithSubtreesOutOfViewLeftOutWhole) {
  makeTree();
  frame();
  const BeamList& beams = drawer.beams();
  ASSERT_EQ(beams.size(), 8u);
  EXPECT_TRUE(beams.nested());
  const uint32_t ends[] = {5, 2, 3, 5, 5, 8, 7, 8};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(beams.end(i), ends[i]) << i;
  ASSERT_EQ(device.instanceDraws.size(), 1u);
  // What was uploaded is what is drawn; the list keeps only what frames read.
  auto* buffer = static_cast<const NullInstanceBuffer*>(device.instanceDraws[0].buffer);
  EXPECT_FALSE(beams.hasInstances());
  EXPECT_LT(buffer->beams[0].red, 0.0f) << "a folder";
  EXPECT_EQ(buffer->beams[2].red, 0.6f);
  EXPECT_EQ(buffer->beams[2].green, 0.2f);
  EXPECT_EQ(buffer->beams[4].world[1][3], 0.3f) << "the world position, below its folder";
  EXPECT_EQ(buffer->beams[4].world[2][3], 1.0f);
  EXPECT_EQ(beams.core(4).centre[1], 0.3f);
  EXPECT_EQ(beams.core(4).centre[2], 1.0f);
  EXPECT_EQ(beams.core(4).radius, buffer->beams[4].radius);
  // The folder's box holds its sub-folder's file.
  EXPECT_GE(beams.boxHi(0)[1], 0.3f + 0.2f);
  EXPECT_GE(beams.boxHi(0)[2], 1.5f);
  EXPECT_EQ(device.instanceDraws[0].shape, BeamShape::full);
  EXPECT_EQ(device.instanceDraws[0].ranges, (std::vector<InstanceRange>{{0, 5}}));
  EXPECT_TRUE(device.draws.empty()) << "no beam drawn by its renderer";
  EXPECT_EQ(buffer->beams[3].world[2][3], 1.0f);
}

TEST_F(BeamListTest, AFrameThatShowsTheSameMakesNothingAgain) {
  makeTree();
  frame();
  EXPECT_EQ(drawer.builds(), 1u);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(drawer.builds(), 1u);
  EXPECT_EQ(device.instanceDraws.size(), 1u) << "every frame draws the beams";
  // A picked beam keeps its box, drawn over the beams.
  root->setPicked(true);
  scene.markPicked(root);
  scene.drawRenderList();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].mesh, scene.getBoxObject()->mesh.get());
  // A beam moves: the instances follow.
  aside->setPosition(Vector4(0, 0, 2));
  frame();
  EXPECT_EQ(drawer.builds(), 2u);
  ASSERT_EQ(device.instanceDraws.size(), 1u);
  EXPECT_EQ(device.instanceDraws[0].ranges, (std::vector<InstanceRange>{{0, 8}}));
}

// The list keeps only what frames read once the device holds the instances:
// another device is given them made again, the same.
TEST_F(BeamListTest, AnotherDeviceIsGivenTheSameInstancesAgain) {
  makeTree();
  frame();
  ASSERT_EQ(device.instanceDraws.size(), 1u);
  const std::vector<BeamInstance> first =
      static_cast<const NullInstanceBuffer*>(device.instanceDraws[0].buffer)->beams;
  ASSERT_EQ(first.size(), 8u);
  drawer.forgetDevice();  // what the scene does when its device changes
  frame();
  ASSERT_EQ(device.instanceDraws.size(), 1u);
  const std::vector<BeamInstance>& again =
      static_cast<const NullInstanceBuffer*>(device.instanceDraws[0].buffer)->beams;
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(BeamInstance)), 0);
  EXPECT_EQ(drawer.builds(), 2u);
  EXPECT_EQ(device.instanceDraws[0].ranges, (std::vector<InstanceRange>{{0, 5}}));
}

// A folder's files end to end along its axis make a run with a cylinder of
// its own over all of them; a file out of line, or a sub-folder, ends it.
TEST_F(BeamListTest, FilesEndToEndMakeARunDrawnAsOneWhenTooShortToTellApart) {
  root = beam(nullptr, {0, 0, 0}, folderMaterial());
  const float lengths[] = {0.5f, 1.0f, 0.25f};
  float z = 0;
  for (float length : lengths) {
    MaterialMeshObject* file = beam(root, {0, 0, z + length / 2}, fileMaterial(length, 0.5f), 3.0f);
    file->meshSlot() = createCylinder(3.0f, 3.0f, length, 16, 2);
    z += length;
  }
  beam(root, {0, 3, 0}, fileMaterial(0.3f, 0.3f));  // out of line
  frame();
  const BeamList& beams = drawer.beams();
  ASSERT_EQ(beams.runs().size(), 1u);
  EXPECT_EQ(beams.runs()[0].first, 1u);
  EXPECT_EQ(beams.runs()[0].end, 4u);
  const BeamInstance& run = beams.instance(static_cast<uint32_t>(beams.size()));
  EXPECT_FLOAT_EQ(run.length, 1.75f);
  EXPECT_FLOAT_EQ(run.world[2][3], 0.875f) << "centred on the run";
  EXPECT_EQ(run.red, 1.0f) << "the colour of the longest file";
  EXPECT_EQ(run.radius, 3.0f);
  auto* buffer = static_cast<const NullInstanceBuffer*>(device.instanceDraws[0].buffer);
  EXPECT_EQ(buffer->size(), beams.size() + 1) << "the run's instance is uploaded after the beams";
  // From far off its files are under a pixel long (and a few pixels wide): a
  // moving frame draws the run instead of them, and that is not the full
  // picture.
  Camera& camera = *scene.getCamera();
  camera.setPosition(0, 0, -400);
  camera.setProjection(
      matrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 640.0f / 480.0f, 0.1f, 2000.0f));
  DrawPass pass;
  pass.mode = DrawPass::Mode::moving;
  frame();
  device.instanceDraws.clear();
  ASSERT_TRUE(drawer.drawList(scene, pass));
  EXPECT_FALSE(pass.complete);
  bool runDrawn = false;
  for (const NullInstanceDraw& draw : device.instanceDraws)
    for (const InstanceRange& r : draw.ranges) {
      EXPECT_FALSE(r.first <= 1 && r.first + r.count > 1) << "not the run's files";
      runDrawn = runDrawn || (r.first <= beams.size() && r.first + r.count > beams.size());
    }
  EXPECT_TRUE(runDrawn);
}

// Points that land on one pixel: only the nearest is drawn, as the depth
// test would keep only it.
TEST_F(BeamListTest, OfPointsOnOnePixelOnlyTheNearestIsDrawn) {
  beam(nullptr, {0, 0, 1}, fileMaterial(0.5f, 0.5f), 0.0001f);     // behind the next
  beam(nullptr, {0, 0, 0}, fileMaterial(0.5f, 0.5f), 0.0001f);
  beam(nullptr, {1, 0, 0}, fileMaterial(0.5f, 0.5f), 0.0001f);     // a pixel of its own
  beam(nullptr, {0, 0, -100}, fileMaterial(0.5f, 0.5f), 0.0001f);  // behind the eye
  frame();
  DrawPass pass;
  pass.mode = DrawPass::Mode::moving;
  device.instanceDraws.clear();
  ASSERT_TRUE(drawer.drawList(scene, pass));
  ASSERT_EQ(device.instanceDraws.size(), 1u);
  EXPECT_EQ(device.instanceDraws[0].shape, BeamShape::point);
  EXPECT_EQ(device.instanceDraws[0].ranges, (std::vector<InstanceRange>{{1, 2}}));
  EXPECT_FALSE(pass.complete);
}

// Many small beams in view: a frame that moves draws them coarser or as
// points within its budget; the frames at rest after it draw the full
// picture in shares, in order, into a texture of their own, and it becomes
// the kept picture when complete. Meanwhile the scene asks for frames.
TEST_F(BeamListTest, AtRestTheFullPictureIsBuiltUpInSharesAndThenKept) {
  // 30,000 beams of a few pixels across: more than a share of full beams.
  for (int i = 0; i < 30000; ++i)
    beam(nullptr, {-3.0f + 0.02f * static_cast<float>(i % 300), -2.0f + 0.04f * (i / 300), 0},
         fileMaterial(0.5f, 0.5f), 0.01f);
  device.setRenderTarget(0, scene.sceneSurface_);
  auto picture = [&] {
    device.instanceDraws.clear();
    device.calls.clear();
    scene.updateObjects();
    scene.updateWorldMatrices();
    scene.buildRenderList();
    scene.applyViewMatrix();
    scene.drawPicture();
  };
  picture();
  ASSERT_FALSE(device.instanceDraws.empty());
  size_t fullInMoving = 0;
  for (const NullInstanceDraw& draw : device.instanceDraws)
    if (draw.shape == BeamShape::full)
      for (const InstanceRange& r : draw.ranges) fullInMoving += r.count;
  EXPECT_LT(fullInMoving, 30000u) << "the moving frame keeps to its budget";
  EXPECT_TRUE(scene.refinementPending());
  EXPECT_TRUE(scene.animating()) << "frames follow until the picture is complete";
  std::vector<InstanceRange> shares;
  const Surface* refinement = nullptr;
  int frames = 0;
  while (scene.refinementPending() && frames < 100) {
    picture();
    ++frames;
    ASSERT_EQ(device.instanceDraws.size(), 1u);
    const NullInstanceDraw& draw = device.instanceDraws[0];
    EXPECT_EQ(draw.shape, BeamShape::full);
    EXPECT_NE(draw.renderTarget, scene.sceneSurface_.get()) << "not into the shown picture";
    if (refinement) {
      EXPECT_EQ(draw.renderTarget, refinement);
    }
    refinement = draw.renderTarget;
    double units = 0;
    for (const InstanceRange& r : draw.ranges) {
      units += kRangeUnits + r.count * fullBeamUnits(0);
      if (!shares.empty() && shares.back().first + shares.back().count == r.first) {
        shares.back().count += r.count;
      } else {
        shares.push_back(r);
      }
    }
    EXPECT_LT(units, 1.01 * refineShareUnits(30000) + fullBeamUnits(1e6));
  }
  EXPECT_GT(frames, 1) << "in more than one share";
  EXPECT_FALSE(scene.refinementPending());
  EXPECT_EQ(shares, (std::vector<InstanceRange>{{0, 30000}})) << "every beam once, in order";
  // The complete picture is kept: the next frame draws nothing.
  picture();
  EXPECT_TRUE(device.instanceDraws.empty());
  EXPECT_TRUE(scene.pictureReused());
}

// Beams in any of the drawer's materials (their looks: a folder's whole, a
// file's apart from its colour, blue too) are instances whose material is
// exactly the one their renderers would draw.
TEST_F(BeamListTest, EveryMaterialOfTheDrawerIsCarriedExactly) {
  Material fadedFolder = folderMaterial();
  fadedFolder.diffuse = fadedFolder.ambient = {0.757f, 0.82f, 0.9f, 1.0f};
  fadedFolder.specular = {0, 0, 0, 1};
  Material glowingFile = fileMaterial(0, 0);
  glowingFile.emissive = {0.22f, 0.22f, 0.22f, 1.0f};
  const BeamMaterials materials{{folderMaterial(), fadedFolder}, {fileMaterial(0, 0), glowingFile}};
  BeamListDrawer looks{materials};
  scene.listDrawer = &looks;
  Material fadedFile = fileMaterial(0.3f, 0.7f);
  fadedFile.diffuse = fadedFile.ambient = {0.7f, 0.83f, 0.7275f, 1.0f};
  Material glowing = glowingFile;
  glowing.diffuse = glowing.ambient = {0.6f, 0.2f, 0.1f, 1.0f};
  const std::vector<Material> drawn = {fadedFolder, fadedFile, glowing, folderMaterial(),
                                       fileMaterial(0.5f, 0.5f)};
  MaterialMeshObject* top = beam(nullptr, {0, 0, 0}, drawn[0]);
  for (size_t i = 1; i < drawn.size(); ++i)
    beam(top, {0.1f * static_cast<float>(i), 0, 0}, drawn[i]);
  frame();
  ASSERT_EQ(looks.beams().size(), drawn.size());
  ASSERT_EQ(device.instanceDraws.size(), 1u) << "drawn as instances";
  auto* buffer = static_cast<const NullInstanceBuffer*>(device.instanceDraws[0].buffer);
  for (size_t i = 0; i < drawn.size(); ++i)
    EXPECT_EQ(beamMaterialOf(buffer->beams[i], materials), drawn[i]) << i;
}

// A list with one beam the instances cannot draw as its renderer would is
// drawn entry by entry.
TEST_F(BeamListTest, ListsInstancesCannotDrawExactlyAreLeftToTheRenderers) {
  struct Case {
    const char* what;
    void (*spoil)(MaterialMeshObject&);
  } cases[] = {
      {"eight slices",
       [](MaterialMeshObject& o) { o.meshSlot() = createCylinder(0.2f, 0.2f, 1, 8, 1); }},
      {"tapered",
       [](MaterialMeshObject& o) { o.meshSlot() = createCylinder(0.2f, 0.3f, 1, 16, 2); }},
      {"two materials", [](MaterialMeshObject& o) { o.materials.push_back(o.materials[0]); }},
      {"a texture", [](MaterialMeshObject& o) { o.textures[0] = reinterpret_cast<Texture*>(&o); }},
      {"another material", [](MaterialMeshObject& o) { o.materials[0].power = 7; }},
      {"an ambient of its own", [](MaterialMeshObject& o) { o.materials[0].ambient.r = 0.9f; }},
      {"not a cylinder",
       [](MaterialMeshObject& o) { o.meshSlot() = createMeshFvf(1, 3, MESH_MANAGED, FVF_XYZ); }},
  };
  for (const Case& c : cases) {
    test::TestScene other;
    NullDevice otherDevice;
    test::FakeHost otherHost{640, 480, &otherDevice};
    other.init(&otherHost);
    BeamListDrawer otherDrawer{BeamMaterials{{folderMaterial()}, {fileMaterial(0, 0)}}};
    other.listDrawer = &otherDrawer;
    other.getCamera()->setPosition(0, 0, -5);
    other.getCamera()->setLookAt(0, 0, 0);
    other.getCamera()->setProjection(
        matrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 640.0f / 480.0f, 0.1f, 100.0f));
    auto* a = static_cast<MaterialMeshObject*>(other.createObject(1));
    auto* b = static_cast<MaterialMeshObject*>(other.createObject(1));
    for (MaterialMeshObject* o : {a, b}) {
      o->meshSlot() = createCylinder(0.2f, 0.2f, 1.0f, 16, 2);
      o->materials = {fileMaterial(0.5f, 0.5f)};
      o->textures = {nullptr};
      o->setMeshReady(true);
    }
    c.spoil(*b);
    other.updateObjects();
    other.updateWorldMatrices();
    other.buildRenderList();
    other.applyViewMatrix();
    other.drawRenderList();
    EXPECT_TRUE(otherDevice.instanceDraws.empty()) << c.what;
    EXPECT_GE(otherDevice.draws.size(), 2u) << c.what << ": both drawn by their renderers";
    other.listDrawer = nullptr;
  }
}

}  // namespace
}  // namespace arbolux
