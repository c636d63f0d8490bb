/*
 * Draws scenes through the GL device and compares the pixels read back, or the counts in stats(),
 * with a reference. The reference is a second run flushed after every draw, the null device given
 * the same calls, or the same square drawn before other GL code ran. Pixels come from the
 * fixture's small target, between beginTarget() and readTarget(). Counts are read after present(),
 * which closes the frame they belong to.
 */
#include <cstring>

#include "render/null_device.h"
#include "tests/platform/gl/gl_fixture.h"

namespace arbolux::test {
namespace {

// Ambient equals diffuse, so a side turned from the light still shows the colour of its draw. The
// white specular makes a switch of SpecularEnable visible in the pixels.
Material colour(float r, float g, float b) {
  Material m;
  m.diffuse = m.ambient = {r, g, b, 1.0f};
  m.specular = {1, 1, 1, 1};
  m.power = 20;
  return m;
}

class BatchingTest : public GlDeviceTest {
 protected:
  // Sixty draws over two cylinder geometries and a box whose vertices change
  // halfway, with lighting, cull mode, specular and fill mode switching in
  // between, optionally with a flush after every draw.
  std::vector<float> drawMixedScene(bool flushEach) {
    // The old target goes before the device that made it. A new device per call gives both runs
    // the same default states and fresh counts, although the loop below ends in wire frame.
    texture_.reset();
    surface_.reset();
    device_ = createGlDevice(window_->drawableWidth(), window_->drawableHeight());
    beginTarget(0x00C6E2FF);
    setLight({0.3f, -1.0f, 0.6f});
    auto thick = createCylinder(0.3f, 0.3f, 0.8f, 16, 2);
    auto thin = createCylinder(0.1f, 0.2f, 1.0f, 8, 1);
    auto box = makeBox(0.2f, 0.2f, 0.2f);
    for (int i = 0; i < 60; ++i) {
      // Lighting goes off at draw 6, on at 13, off at 20, and holds in between. The periods 7, 11
      // and 9 spread the switches over different draws.
      if (i % 7 == 6) device_->setRenderState(RenderState::Lighting, (i / 7) % 2);
      // Culling stops at draws 10, 32 and 54 and resumes at 21 and 43.
      if (i % 11 == 10) device_->setRenderState(RenderState::CullMode, i % 22 == 10 ? CULL_NONE : CULL_CCW);
      if (i % 9 == 8) device_->setRenderState(RenderState::SpecularEnable, (i / 9) % 2);
      if (i == 45) device_->setRenderState(RenderState::FillMode, FILL_WIREFRAME);
      if (i == 50) {  // the box grows: draws before this keep the old size
        auto grown = makeBox(0.35f, 0.1f, 0.35f);
        // Eight corners of three floats, 12 bytes each. The indices can stay, because makeBox
        // orders the corners alike for any size.
        std::memcpy(box->lockVertexBuffer(0), grown->lockVertexBuffer(0), 8 * 12);
        box->unlockVertexBuffer();
      }
      float x = -1.6f + 0.35f * static_cast<float>(i % 10), y = 1.2f - 0.5f * static_cast<float>(i / 10);
      device_->setTransform(TransformState::World,
                            matrixRotationYawPitchRoll(0.3f * i, 0.2f * i, 0) *
                                matrixTranslation(x, y, static_cast<float>(i % 3)));
      device_->setMaterial(colour(i / 60.0f, 1.0f - i / 60.0f, 0.5f));
      // Draw 50 is forced to be the box, though 50 % 5 is 0, so the new vertices are used at once;
      // the last box of the old size is draw 49.
      const Mesh& mesh = i % 5 == 4 || i == 50 ? *box : (i % 13 < 6 ? *thick : *thin);
      device_->drawSubset(mesh, 0);
      if (flushEach) device_->flush();
    }
    readTarget();
    device_->present();
    return pixels_;
  }
};

TEST_F(BatchingTest, BatchedDrawsLookLikeSeparateDraws) {
  std::vector<float> separate = drawMixedScene(true);
  // Taken before the second run, which replaces the device and its statistics.
  uint64_t separateCalls = device_->stats().drawCalls;
  std::vector<float> batched = drawMixedScene(false);
  uint64_t batchedCalls = device_->stats().drawCalls;
  EXPECT_EQ(separateCalls, 60u);
  EXPECT_LT(batchedCalls, separateCalls);
  EXPECT_EQ(device_->stats().subsetDraws, 60u);
  ASSERT_EQ(batched.size(), separate.size());
  size_t differing = 0;
  // Exact comparison on purpose: batching may not change even the last bit of a channel.
  for (size_t i = 0; i < batched.size(); ++i) differing += batched[i] != separate[i];
  EXPECT_EQ(differing, 0u);
}

// The renderer's pattern per beam: redundant states, a new material and world
// matrix, one subset. Ten thousand of them take a single GL draw.
TEST_F(BatchingTest, RedundantStatesKeepTenThousandCylindersInOneDraw) {
  beginTarget(0);
  setLight({0, -1, 1});
  std::vector<std::unique_ptr<Mesh>> beams;
  // Seven lengths from 0 to 0.12, so one draw has to hold cylinders of unequal shape, flat discs
  // among them.
  for (int i = 0; i < 10000; ++i) beams.push_back(createCylinder(0.01f, 0.01f, 0.02f * (i % 7), 16, 2));
  // Ends the frame here, so that the counts below cover the loop alone.
  device_->present();
  for (int i = 0; i < 10000; ++i) {
    device_->beginScene();
    device_->setRenderState(RenderState::CullMode, CULL_CCW);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::FillMode, FILL_SOLID);
    device_->setSamplerState(0, SamplerState::MinFilter, TEXF_LINEAR);
    device_->setSamplerState(0, SamplerState::MagFilter, TEXF_LINEAR);
    device_->setSamplerState(0, SamplerState::MipFilter, TEXF_LINEAR);
    device_->setMaterial(colour(0.2f + (i % 5) * 0.1f, 0.5f, 0.0f));
    device_->setTransform(TransformState::World,
                          matrixTranslation(-1.5f + 0.03f * (i % 100), -1.5f + 0.03f * (i / 100), 0));
    device_->drawSubset(*beams[static_cast<size_t>(i)], 0);
    device_->setTexture(0, nullptr);
    device_->endScene();
  }
  device_->present();
  EXPECT_EQ(device_->stats().subsetDraws, 10000u);
  EXPECT_LE(device_->stats().drawCalls, 2u);
}

// Triangles are counted per instance as drawn, coarse cylinders with the
// coarse geometry, the same on the GL device and the null device.
TEST_F(BatchingTest, TrianglesAreCountedAsTheNullDeviceCountsThem) {
  auto beam = createCylinder(0.1f, 0.1f, 0.5f, 16, 2);
  auto box = makeBox(0.2f, 0.2f, 0.2f);
  NullDevice null;
  // The same 30 calls go to both devices: boxes at i = 9, 19 and 29, which leaves 27 cylinders.
  for (Device* device : {static_cast<Device*>(device_.get()), static_cast<Device*>(&null)}) {
    for (int i = 0; i < 30; ++i) {
      device->setTransform(TransformState::World, matrixTranslation(0.05f * i, 0, 0));
      device->drawSubset(i % 10 == 9 ? *box : *beam, 0,
                         i % 3 == 0 ? MeshDetail::coarse : MeshDetail::full);
    }
  }
  device_->present();
  null.present();
  EXPECT_EQ(device_->stats().triangles, null.stats().triangles);
  EXPECT_EQ(device_->stats().cylinderDraws, 27u);
  EXPECT_EQ(null.stats().cylinderDraws, 27u);
  const uint64_t full = beam->numFaces();
  // Ten draws ask for coarse detail, but i = 9 is a box, so 9 cylinders are coarse and 18 full.
  // The total must exceed the boxes plus the 18, and stay below the boxes plus 27 full ones.
  EXPECT_GT(device_->stats().triangles, 3 * 12u + 18 * full) << "and the coarse ones";
  EXPECT_LT(device_->stats().triangles, 3 * 12u + 27 * full);
}

// Foreign GL code between flush() and the next draw must not leak into it.
TEST_F(BatchingTest, StateIsRestoredAfterForeignGl) {
  auto square = makeSquare(0.5f);
  auto drawSquare = [&] {
    beginTarget(0);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->drawSubset(*square, 0);
    readTarget();
    return at(kSize / 2, kSize / 2);
  };
  Pixel clean = drawSquare();
  // Draws what is still pending before the state changes under it.
  device_->flush();
  // The scissor box misses the centre pixel, the blend function yields zero and the mask drops
  // red, so any one of these left in force would spoil the red value checked below.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ZERO);
  glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 3, 3);
  Pixel after = drawSquare();
  EXPECT_EQ(clean.r, after.r);
  EXPECT_GT(after.r, 0.99f);
}

}  // namespace
}  // namespace arbolux::test
