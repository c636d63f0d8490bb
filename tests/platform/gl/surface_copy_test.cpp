// Copying one render-target texture into another: colour and depth arrive
// exactly, so a picture kept in one texture can stand in for drawing it again.
#include <cstring>
#include <numbers>

#include "tests/platform/gl/gl_fixture.h"

namespace arbolux::test {
namespace {

class SurfaceCopyTest : public GlDeviceTest {
 protected:
  // A lit beam across the middle and a tilted square behind part of it.
  void drawPicture() {
    setLight({0.3f, -1.0f, 0.6f});
    auto beam = createCylinder(0.6f, 0.4f, 3, 16, 2);
    device_->setMaterial(grey());
    device_->setTransform(TransformState::World,
                          matrixRotationYawPitchRoll(std::numbers::pi_v<float> / 2, 0.3f, 0));
    device_->drawSubset(*beam, 0);
    drawSquareAt(1.5f);
  }
  // A white unlit square at depth z; with the depth test it shows only where
  // nothing nearer was drawn.
  void drawSquareAt(float z) {
    auto square = makeSquare(1.2f);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setTransform(TransformState::World,
                          matrixRotationYawPitchRoll(0.4f, 0, 0) * matrixTranslation(0.5f, 0, z));
    device_->drawSubset(*square, 0);
    device_->setRenderState(RenderState::Lighting, 1);
  }
  std::vector<float> read(const Surface& surface) {
    std::vector<float> pixels;
    EXPECT_TRUE(device_->readSurface(surface, &pixels));
    return pixels;
  }
};

TEST_F(SurfaceCopyTest, ColourAndDepthArriveExactly) {
  beginTarget(0x00C6E2FF);
  drawPicture();
  auto copyTexture = device_->createRenderTargetTexture(kSize, kSize);
  auto copy = device_->surfaceOf(copyTexture);
  ASSERT_TRUE(device_->copySurface(*surface_, *copy));
  EXPECT_EQ(read(*copy), read(*surface_));

  // A square between the beam and the first square, drawn into both: the
  // copied depth hides it where the original's does.
  for (const auto& target : {surface_, copy}) {
    device_->setRenderTarget(0, target);
    drawSquareAt(0.2f);
  }
  const std::vector<float> original = read(*surface_), copied = read(*copy);
  ASSERT_EQ(copied.size(), original.size());
  EXPECT_EQ(std::memcmp(copied.data(), original.data(), original.size() * sizeof(float)), 0);
}

// Depth arrives only inside its area (rows counted from the top): outside it
// the copy keeps the depth it had, cleared here to the farthest.
TEST_F(SurfaceCopyTest, DepthArrivesOnlyInsideItsArea) {
  beginTarget(0x00C6E2FF);
  drawPicture();
  auto copy = device_->surfaceOf(device_->createRenderTargetTexture(kSize, kSize));
  device_->setRenderTarget(0, copy);
  device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
  const int split = kSize / 2;
  ASSERT_TRUE(device_->copySurface(*surface_, *copy, Viewport{0, 0, kSize, split, 0.0f, 1.0f}));
  EXPECT_EQ(read(*copy), read(*surface_)) << "all of the colour";
  for (const auto& target : {surface_, copy}) {
    device_->setRenderTarget(0, target);
    drawSquareAt(0.2f);
  }
  const std::vector<float> original = read(*surface_), copied = read(*copy);
  size_t differingAbove = 0, differingBelow = 0;
  for (size_t i = 0; i < original.size(); ++i)
    (static_cast<int>(i / (4 * kSize)) < split ? differingAbove : differingBelow) +=
        original[i] != copied[i];
  EXPECT_EQ(differingAbove, 0u);
  EXPECT_GT(differingBelow, 0u) << "the square shows where the copy's depth was not copied";
}

TEST_F(SurfaceCopyTest, OnlyTwoTexturesOfOneSizeCopy) {
  beginTarget(0);
  auto smaller = device_->surfaceOf(device_->createRenderTargetTexture(kSize / 2, kSize));
  EXPECT_FALSE(device_->copySurface(*surface_, *smaller));
  EXPECT_FALSE(device_->copySurface(*surface_, *surface_));
  GlSurface window(kSize, kSize);  // the back buffer's kind: no texture
  EXPECT_FALSE(device_->copySurface(window, *surface_));
  EXPECT_FALSE(device_->copySurface(*surface_, window));
}

}  // namespace
}  // namespace arbolux::test
