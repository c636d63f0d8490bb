// The panel drawn through the GL device into a scene's render-target texture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gl/gl_device.h"
#include "platform/imgui/dialog_resource_manager.h"
#include "render/null_device.h"
#include "tests/support/gl_test_window.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

// The window, the texture and the arithmetic in redPixels share this size, so a pixel index is
// right only while the texture is made with these two numbers.
constexpr int kWidth = 160, kHeight = 96;
// Red is 0xC6, or 198 / 255 = 0.78, and green 0.89, so a cleared pixel fails the test in redPixels
// and only text can be counted.
constexpr Color kBackground = 0x00C6E2FF;

TEST(PanelRenderWithoutGl, DrawsNothingAndDoesNotFail) {
  NullDevice device(kWidth, kHeight);
  DialogResourceManager manager;
  Dialog dialog;
  dialog.init(&manager);
  dialog.addStatic(3, "Load a directory to display", 0, 0, kWidth, kHeight);
  EXPECT_EQ(manager.onCreateDevice(&device), 0);
  dialog.onRender(0.016f);
  manager.onDestroyDevice();
}

class PanelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = test::makeTestGlWindow("panel render test", kWidth, kHeight, &error);
    ASSERT_TRUE(window) << error;
    device = createGlDevice(window->drawableWidth(), window->drawableHeight());
    ASSERT_TRUE(device);
    texture = device->createRenderTargetTexture(kWidth, kHeight);
    surface = device->surfaceOf(texture);
    dialog.init(&manager);
    dialog.setFont(2, "Comic Sans MS", 30, 700);
    // The rectangle ends at 4 + 150 = 154 and 4 + 44 = 48, the bounds the tests count within. The
    // text starts with a two-byte UTF-8 character.
    Control* text = dialog.addStatic(3, "K\xC3\xA4se Load a directory", 4, 4, 150, 44);
    text->setTextColor(0xFFFF0000);
    text->element(0).textFormat = DT_WORDBREAK;
    text->element(0).fontIndex = 2;
    ASSERT_EQ(manager.onCreateDevice(device.get()), 0);
  }
  // What was made on the device goes before the device itself. The window is a member and outlives
  // this, so it is still there when the device is released.
  void TearDown() override {
    manager.onDestroyDevice();
    surface.reset();
    texture.reset();
    device.reset();
  }

  // Clears the scene's texture, draws the panel into it and reads it back.
  void render() {
    device->setRenderTarget(0, surface);
    device->clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBackground, 1.0f, 0);
    dialog.onRender(0.016f);
    ASSERT_TRUE(device->readSurface(*surface, &pixels));
  }
  // Red pixels inside rows [top, bottom) and columns [left, right).
  int redPixels(int left, int top, int right, int bottom) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        // Four floats a pixel, rows from the top: pixel (4, 4) starts at (4 * 160 + 4) * 4 = 2576.
        const float* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        if (p[0] > 0.8f && p[1] < 0.3f && p[2] < 0.3f) ++count;
      }
    return count;
  }

  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GlDevice> device;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Surface> surface;
  DialogResourceManager manager;
  Dialog dialog;
  std::vector<float> pixels;
};

TEST_F(PanelRenderTest, StaticTextDrawsInItsColourInsideItsRectangle) {
  render();
  EXPECT_GT(redPixels(4, 4, 154, 48), 50);
  EXPECT_EQ(redPixels(0, 48, kWidth, kHeight), 0);  // clipped to the control, upright
  EXPECT_EQ(redPixels(154, 0, kWidth, kHeight), 0);
}

TEST_F(PanelRenderTest, HiddenPanelDrawsNothingAndTheDeviceKeepsWorking) {
  dialog.setVisible(false);
  render();
  EXPECT_EQ(redPixels(0, 0, kWidth, kHeight), 0);
  dialog.setVisible(true);
  render();
  // The texture is still the target and holds red text from the second render. The clear has to
  // reach all of it, leaving no red and full blue at the first pixel.
  device->clear(CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);  // the device's own state after the panel
  ASSERT_TRUE(device->readSurface(*surface, &pixels));
  EXPECT_EQ(redPixels(0, 0, kWidth, kHeight), 0);
  EXPECT_GT(pixels[2], 0.9f);
}

}  // namespace
}  // namespace arbolux
