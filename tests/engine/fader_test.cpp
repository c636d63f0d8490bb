// Opacity, fade-in and the compositing of the scene texture.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/engine_test_support.h"
#include "render/mesh.h"

namespace arbolux {
namespace {

// Records its calls into the device's call list, beside the device's own.
class RecordingEffect : public Effect {
 public:
  explicit RecordingEffect(NullDevice& device) : device_(device) {}
  void setFloat(const std::string& name, float value) override {
    // std::to_string prints six decimals, so 0.5 is recorded as 0.500000.
    record("setFloat " + name + " " + std::to_string(value));
  }
  void setTexture(const std::string& name, Texture* texture) override {
    record("setTexture " + name + (texture ? " texture" : " null"));
  }
  void commitChanges() override { record("commitChanges"); }
  bool setTechnique(const std::string& name) override {
    record("setTechnique " + name);
    return true;
  }
  void begin(uint32_t* passes, uint32_t flags) override {
    *passes = 2;
    record("begin " + std::to_string(flags));
  }
  void beginPass(uint32_t pass) override { record("beginPass " + std::to_string(pass)); }
  void endPass() override { record("endPass"); }
  void end() override { record("end"); }

 private:
  // Effect and device calls share one list, which lets a test check their order relative to each
  // other and not just within each object.
  void record(const std::string& call) { device_.recordEffectCall("effect." + call); }
  NullDevice& device_;
};

TEST(SceneFader, SetAlphaClampsToZeroAndOne) {
  const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {0.4f, 0.4f}};
  test::TestScene scene;
  for (auto [value, expected] : cases) {
    scene.setAlpha(value);
    EXPECT_EQ(scene.getAlpha(), expected) << value;
  }
}

// 30 updates of 0.033 s add up to 0.99 of the one second fade, just short of full; the 31st would
// reach 1.023 and is held at 1. The fade state is 2 while it runs and 0 once it is over.
TEST(SceneFader, AOneSecondFadeInEndsInThe31stUpdate) {
  test::LogRecorder log;
  test::TestScene scene;
  scene.setAlpha(0.0f);
  scene.setActive(false);
  scene.fadeIn(1.0f);
  // Set by hand, so the fade advances by an exact step without rendering or a counter.
  scene.frameSeconds_ = 0.033f;
  for (int i = 0; i < 30; ++i) scene.updateFade();
  EXPECT_TRUE(scene.isActive());
  EXPECT_LT(scene.getAlpha(), 1.0f);
  EXPECT_EQ(scene.fadeState_, 2);
  EXPECT_EQ(log.count("Fading IN ready!"), 0u);
  scene.updateFade();
  EXPECT_EQ(scene.getAlpha(), 1.0f);
  EXPECT_EQ(scene.fadeState_, 0);
  // One update more with the fade already over: the message must not be logged a second time.
  scene.updateFade();
  EXPECT_EQ(log.count("Fading IN ready!"), 1u);
}

TEST(SceneFader, AFadeFromFullOrOfNoDurationEndsInTheNextUpdate) {
  for (float duration : {1.0f, 0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    test::LogRecorder log;
    test::TestScene scene;
    // The one second case keeps the scene's starting opacity, which is already full, so a step of
    // 0.01 s is enough to end it. The other two start at 0.2 and can only end at once because of
    // their duration.
    if (duration <= 0.0f) scene.setAlpha(0.2f);
    scene.fadeIn(duration);
    // With no duration and no frame time, dividing one by the other would give not a number; the
    // fade has to end even so.
    scene.frameSeconds_ = duration == 0.0f ? 0.0f : 0.01f;
    scene.updateFade();
    EXPECT_EQ(scene.getAlpha(), 1.0f);
    EXPECT_EQ(scene.fadeState_, 0);
    EXPECT_EQ(log.count("Fading IN ready!"), 1u);
  }
}

TEST(SceneFader, DrawFadedDrawsTheQuadThroughTheFirstPass) {
  NullDevice device;
  test::FakeHost host{640, 480, &device};
  test::TestScene scene;
  scene.init(&host);
  scene.setAlpha(0.5f);
  RecordingEffect effect(device);
  // Drops the calls recorded up to here, so the list below is the work of drawFaded alone.
  device.calls.clear();
  scene.drawFaded(&effect);
  // Parameters are set and committed before the effect begins, the quad is drawn inside both the
  // pass and the device's scene, and the texture is unbound again before the scene ends.
  const std::vector<std::string> expected = {
      "effect.setFloat alpha 0.500000", "effect.setTexture sceneRendering texture",
      "effect.commitChanges", "effect.setTechnique fade", "effect.begin 0",
      "effect.beginPass 0", "beginScene", "setTexture 0 texture", "drawSubset 0",
      "setTexture 0 null", "endScene", "effect.endPass", "effect.end"};
  EXPECT_EQ(device.calls, expected);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].texture, scene.getSceneTexture());
  const auto* quad = dynamic_cast<const BufferMesh*>(device.draws[0].mesh);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->fvf(), static_cast<uint32_t>(FVF_XYZ | FVF_TEX1));
  EXPECT_EQ(quad->numFaces(), 2u);
  // Position x, y, z and texture u, v for each corner. The quad spans -1 to 1 both ways, and v
  // runs downwards: the top left corner (-1, 1) takes texel corner (0, 0).
  const float vertices[4][5] = {
      {-1, 1, 0, 0, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}};
  // Two triangles sharing the diagonal from corner 0 to corner 2, both wound clockwise with y
  // pointing up.
  const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
  // The sizes are asserted first, so that the comparison never reads past the mesh's bytes.
  ASSERT_EQ(quad->vertexBytes().size(), sizeof(vertices));
  EXPECT_EQ(std::memcmp(quad->vertexBytes().data(), vertices, sizeof(vertices)), 0);
  ASSERT_EQ(quad->indexBytes().size(), sizeof(indices));
  EXPECT_EQ(std::memcmp(quad->indexBytes().data(), indices, sizeof(indices)), 0);

  scene.drawFaded(&effect);
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[1].mesh, quad);  // made once
}

}  // namespace
}  // namespace arbolux
