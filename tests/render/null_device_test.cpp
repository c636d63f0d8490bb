/*
 * Checks a device that records what it is told. Calls go into a list of strings in the order made,
 * draws into lists holding the state in force at the time, and counts into stats, which the tests
 * read after present. Surfaces, effects and instance buffers are made by the device and exercised
 * through it, together with requests it has to refuse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render/effect.h"
#include "render/mesh.h"
#include "render/null_device.h"

namespace arbolux {
namespace {

TEST(NullDevice, RecordsCallsAndDrawsWithTheirState) {
  NullDevice device(800, 600);
  auto beam = createCylinder(1, 1, 2, 16, 2);
  Material m;
  m.diffuse = {0.5f, 0.25f, 0, 1};
  device.beginScene();
  device.setRenderState(RenderState::Lighting, 0);
  device.setRenderState(RenderState::FillMode, FILL_WIREFRAME);
  device.setMaterial(m);
  device.setTransform(TransformState::World, matrixTranslation(1, 2, 3));
  device.setTexture(0, nullptr);
  device.drawSubset(*beam, 0);
  device.endScene();
  // Enums are logged as numbers: Lighting is 137, FillMode 8, wireframe 2 and World 256. The whole
  // list is compared, so an extra or reordered call fails as well.
  const std::vector<std::string> expected = {
      "beginScene", "setRenderState 137 0", "setRenderState 8 2", "setMaterial",
      "setTransform 256", "setTexture 0 null", "drawSubset 0", "endScene"};
  EXPECT_EQ(device.calls, expected);
  ASSERT_EQ(device.draws.size(), 1u);
  const NullDraw& d = device.draws[0];
  EXPECT_EQ(d.mesh, beam.get());
  EXPECT_EQ(d.fillMode, uint32_t{FILL_WIREFRAME});
  EXPECT_FALSE(d.lighting);
  EXPECT_EQ(d.material, m);
  // Translation sits in the fourth row, so m[3][2] is the z of 3.
  EXPECT_EQ(d.world.m[3][2], 3.0f);
  EXPECT_EQ(d.renderTarget, device.backBuffer().get());
  EXPECT_EQ(device.sceneDepth(), 0);
  device.present();
  EXPECT_EQ(device.stats().subsetDraws, 1u);
}

TEST(NullDevice, RenderTargetsResetTheViewport) {
  NullDevice device;
  EXPECT_EQ(device.getViewport().width, 1024);
  EXPECT_EQ(device.getViewport().height, 768);
  auto texture = device.createRenderTargetTexture(256, 128);
  auto surface = device.surfaceOf(texture);
  device.setRenderTarget(0, surface);
  EXPECT_EQ(device.getRenderTarget(0), surface);
  EXPECT_EQ(device.getViewport().width, 256);
  EXPECT_EQ(device.getViewport().height, 128);
  // Returning to the back buffer resets the viewport too, here to the default size.
  device.setRenderTarget(0, device.backBuffer());
  EXPECT_EQ(device.getViewport().width, 1024);
}

TEST(NullDevice, CopiesOnlyBetweenTwoTexturesOfOneSize) {
  NullDevice device;
  auto a = device.surfaceOf(device.createRenderTargetTexture(64, 32));
  auto b = device.surfaceOf(device.createRenderTargetTexture(64, 32));
  auto small = device.surfaceOf(device.createRenderTargetTexture(32, 32));
  device.calls.clear();
  EXPECT_TRUE(device.copySurface(*a, *b));
  EXPECT_TRUE(device.copySurface(*a, *b, Viewport{4, 5, 0, 10, 0.0f, 1.0f}));
  EXPECT_TRUE(device.copySurface(*a, *b, Viewport{4, 5, 6, 7, 0.0f, 1.0f}));
  EXPECT_FALSE(device.copySurface(*a, *a));
  EXPECT_FALSE(device.copySurface(*a, *small));
  EXPECT_FALSE(device.copySurface(*device.backBuffer(), *a));
  // A copy logs a plain line, then one for depth with its rectangle. Without a viewport that is
  // the whole 64 by 32; a width of 0 leaves depth out; 4 5 6 7 is taken as given. The three
  // refused copies log nothing, which leaves 2 + 1 + 2 = 5 lines.
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"copySurface", "copySurface depth 0 0 64 32", "copySurface",
                                      "copySurface", "copySurface depth 4 5 6 7"}));
}

TEST(NullDevice, EffectsParseTheFileAndRecordIntoTheDevice) {
  auto path = std::filesystem::temp_directory_path() / "arbolux_null_effect.fx";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the effect is parsed.
  std::ofstream(path) << "technique fade\npass\nvertex\nv\nfragment\nf\nend\n";
  std::string errors = "stale";
  // Held by pointer so that the device can be destroyed before its effect further down; the
  // reference dangles from that reset on.
  auto owned = std::make_unique<NullDevice>();
  NullDevice& device = *owned;
  auto fader = device.createEffectFromFile(path.string(), &errors);
  ASSERT_TRUE(fader);
  EXPECT_TRUE(errors.empty());
  fader->setFloat("alpha", 0.5f);
  EXPECT_TRUE(fader->setTechnique("fade"));
  uint32_t passes = 0;
  fader->begin(&passes, 0);
  fader->beginPass(0);
  auto quad = createMeshFvf(2, 4, MESH_MANAGED, FVF_XYZ | FVF_TEX1);
  device.drawSubset(*quad, 0);
  fader->endPass();
  EXPECT_EQ(passes, 1u);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_TRUE(device.draws[0].throughEffect);
  EXPECT_EQ(device.calls[1], "effect.setFloat alpha 0.5");
  EXPECT_EQ(device.calls.back(), "effect.endPass");
  EXPECT_EQ(static_cast<NullEffect&>(*fader).floats.at("alpha"), 0.5f);
  owned.reset();
  fader->end();  // the effect outlives its device safely
  std::filesystem::remove(path);

  NullDevice other;
  EXPECT_FALSE(other.createEffectFromFile("/nonexistent/sceneFader.fx", &errors));
  EXPECT_NE(errors.find("/nonexistent/sceneFader.fx"), std::string::npos);
}

// Retained beams: what was written is kept, a write past the end is refused,
// and every draw is recorded with its ranges and counted by its shape.
TEST(NullDevice, InstanceDrawsAreRecordedAndCountedByShape) {
  NullDevice device;
  BeamMaterials materials;
  materials.files.assign(1, Material{});
  materials.files[0].power = 5;
  auto buffer = device.createInstanceBuffer(10, materials);
  ASSERT_TRUE(buffer);
  BeamInstance beams[3] = {};
  beams[1].radius = 2.0f;
  // Fills slots 4 to 6, so beams[1] lands in slot 5, which is read back below.
  device.writeInstances(*buffer, 4, beams, 3);
  device.writeInstances(*buffer, 9, beams, 3);  // past the end: nothing
  auto& kept = static_cast<NullInstanceBuffer&>(*buffer);
  EXPECT_EQ(kept.beams[5].radius, 2.0f);
  EXPECT_EQ(kept.beams[9].radius, 0.0f);
  EXPECT_EQ(kept.materials.files[0].power, 5.0f);
  // Two ranges with 4 + 3 = 7 beams. A full beam costs 2 * 16 * (2 + 1) = 96 triangles, like a
  // cylinder of 16 slices and 2 stacks; the coarser prisms cost 4 a slice, so 8 slices make 32.
  // Points are counted apart and add no triangles.
  const InstanceRange ranges[] = {{0, 4}, {6, 3}};
  struct Case {
    BeamShape shape;
    uint64_t triangles, beamsDrawn, points;
  } cases[] = {{BeamShape::full, 7 * 96, 7, 0},
               {BeamShape::slices8, 7 * 32, 7, 0},
               {BeamShape::slices6, 7 * 24, 7, 0},
               {BeamShape::slices3, 7 * 12, 7, 0},
               {BeamShape::point, 0, 0, 7}};
  for (const Case& c : cases) {
    device.instanceDraws.clear();
    device.drawInstances(*buffer, c.shape, ranges, 2);
    // Ends the frame, so the counts read below are of this draw alone and not a running sum over
    // the shapes.
    device.present();
    ASSERT_EQ(device.instanceDraws.size(), 1u);
    EXPECT_EQ(device.instanceDraws[0].shape, c.shape);
    EXPECT_EQ(device.instanceDraws[0].ranges, std::vector<InstanceRange>(ranges, ranges + 2));
    EXPECT_EQ(device.stats().triangles, c.triangles);
    EXPECT_EQ(device.stats().beamsDrawn, c.beamsDrawn);
    EXPECT_EQ(device.stats().points, c.points);
    EXPECT_EQ(device.stats().instanceDraws, 1u);
  }
}

}  // namespace
}  // namespace arbolux
