/*
 * Loads effect files through the device and checks both outcomes: a null effect with a useful
 * message, and a working fade that blends a scene texture over the back buffer. The compositing
 * test paints the scene with clears, switches back to the saved target, and draws one textured
 * quad between beginPass() and endPass(). It then checks rows of the back buffer, which show
 * orientation and blend factors together.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "render/effect.h"
#include "tests/platform/gl/gl_fixture.h"

namespace arbolux::test {
namespace {

// An empty ARBOLUX_ASSETS counts as unset and falls back to the source tree.
std::string assetPath(const std::string& name) {
  const char* assets = std::getenv("ARBOLUX_ASSETS");
  return (assets && *assets ? std::string(assets) : std::string(ARBOLUX_SOURCE_DIR) + "/assets") +
         "/" + name;
}

// The stream is a temporary, closed at the end of its statement, so the text is fully written
// before the path is returned. An existing file of that name is overwritten; removing it is left
// to the caller.
std::string writeTemp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST_F(GlDeviceTest, BrokenEffectGivesNullAndTheCompilerText) {
  std::string path = writeTemp("arbolux_broken.fx",
                               "technique fade\npass\nvertex\n#version 330 core\n"
                               "void main() { gl_Position = vec4(0.0); }\nfragment\n"
                               "#version 330 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\nend\n");
  std::string errors;
  EXPECT_FALSE(device_->createEffectFromFile(path, &errors));
  EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
  EXPECT_NE(errors.find(":9"), std::string::npos) << "line of the file: " << errors;
  std::filesystem::remove(path);

  errors.clear();
  EXPECT_FALSE(device_->createEffectFromFile("/nonexistent/sceneFader.fx", &errors));
  EXPECT_NE(errors.find("/nonexistent/sceneFader.fx"), std::string::npos) << errors;
}

// The application's compositing: a scene texture (red band at the top, blue
// below) over the back buffer cleared to transparent black, blended with
// SRCALPHA / DESTALPHA at alpha 0.5, read back as RGBA8 rows from the top.
TEST_F(GlDeviceTest, SceneFaderCompositesUprightWithAlpha) {
  std::string errors;
  auto fader = device_->createEffectFromFile(assetPath("sceneFader.fx"), &errors);
  ASSERT_TRUE(fader) << errors;
  auto scene = device_->createRenderTargetTexture(window_->drawableWidth(), window_->drawableHeight());
  ASSERT_TRUE(scene);
  // Saved before the switch, as the quad must later land in this target.
  auto back = device_->getRenderTarget(0);
  device_->setRenderTarget(0, device_->surfaceOf(scene));
  device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  // Limits the next clear to the top quarter. Setting the render target again later brings back a
  // full viewport.
  device_->setViewport({0, 0, scene->width(), scene->height() / 4, 0.0f, 1.0f});
  device_->clear(CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);

  auto quad = createMeshFvf(2, 4, MESH_MANAGED, FVF_XYZ | FVF_TEX1);
  // Position x, y, z, then u, v. The upper corners have v = 0, which is the top row of the scene.
  const float vertices[4][5] = {{-1, 1, 0, 0, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}};
  // Both triangles run clockwise on the screen, so culling counter-clockwise faces keeps them.
  const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
  std::memcpy(quad->lockVertexBuffer(0), vertices, sizeof vertices);
  quad->unlockVertexBuffer();
  std::memcpy(quad->lockIndexBuffer(0), indices, sizeof indices);
  quad->unlockIndexBuffer();

  device_->setRenderTarget(0, back);
  device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
  device_->setTransform(TransformState::World, Matrix4{});
  device_->setRenderState(RenderState::AlphaBlendEnable, 1);
  device_->setRenderState(RenderState::SrcBlend, BLEND_SRCALPHA);
  device_->setRenderState(RenderState::DestBlend, BLEND_DESTALPHA);
  device_->setRenderState(RenderState::ZEnable, 0);
  device_->setRenderState(RenderState::ZWriteEnable, 0);
  fader->setFloat("alpha", 0.5f);
  fader->setTexture("sceneRendering", scene.get());
  fader->commitChanges();
  ASSERT_TRUE(fader->setTechnique("fade"));
  // A failed lookup must leave the chosen technique in place: begin() still reports its one pass.
  EXPECT_FALSE(fader->setTechnique("missing"));
  uint32_t passes = 0;
  fader->begin(&passes, 0);
  EXPECT_EQ(passes, 1u);
  fader->beginPass(0);
  device_->setTexture(0, scene.get());
  device_->drawSubset(*quad, 0);
  device_->setTexture(0, nullptr);
  fader->endPass();
  fader->end();

  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(device_->readBackBuffer(&w, &h, &rgba));
  ASSERT_EQ(w, window_->drawableWidth());
  ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4);
  auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
  // With 120 rows the red band covers rows 0 to 29, so rows 2 and 15 are red, 60 and 117 blue; an
  // upside-down image would swap them. Source alpha 0.5 halves 255 to 127.5, and the destination's
  // alpha of 0 adds nothing.
  for (auto [y, red, blue] : {std::tuple{2, 1, 0}, std::tuple{h / 8, 1, 0}, std::tuple{h / 2, 0, 1},
                              std::tuple{h - 3, 0, 1}}) {
    const uint8_t* p = pixel(w / 2, y);
    EXPECT_NEAR(p[0], red * 127.5, 1.5) << "row " << y;
    EXPECT_NEAR(p[1], 0, 1.5) << "row " << y;
    EXPECT_NEAR(p[2], blue * 127.5, 1.5) << "row " << y;
  }
  device_->present();
  // The quad is the one draw; the clears do not count.
  EXPECT_EQ(device_->stats().drawCalls, 1u);
}

}  // namespace
}  // namespace arbolux::test
