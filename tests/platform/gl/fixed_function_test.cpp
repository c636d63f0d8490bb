#include <cmath>
#include <numbers>

#include "tests/platform/gl/gl_fixture.h"
#include "render/null_device.h"

namespace arbolux::test {
namespace {

constexpr Color kBackground = 0x00C6E2FF;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

float brightness(const Pixel& p) { return p.r + p.g + p.b; }

void expectBackground(const Pixel& p) {
  EXPECT_NEAR(p.r, 0xC6 / 255.0f, 2e-3f);
  EXPECT_NEAR(p.g, 0xE2 / 255.0f, 2e-3f);
  EXPECT_NEAR(p.b, 1.0f, 2e-3f);
  EXPECT_NEAR(p.a, 0.0f, 2e-3f);
}

// A grey beam of radius 1 lying along x, lit from above (and a little from
// the camera): the upper side is brighter than the lower, the corners keep
// the clear colour.
TEST_F(GlDeviceTest, LitCylinderIsBrighterOnTheLitSide) {
  beginTarget(kBackground);
  setLight({0.0f, -1.0f, 0.5f});
  auto beam = createCylinder(1, 1, 3, 16, 2);
  device_->setMaterial(grey());
  device_->setTransform(TransformState::World, matrixRotationYawPitchRoll(kHalfPi, 0, 0));
  device_->drawSubset(*beam, 0);
  readTarget();
  Pixel top = atWorld({0, 0.7f, -0.7f}), bottom = atWorld({0, -0.7f, -0.7f});
  EXPECT_GT(brightness(top), brightness(bottom) + 0.6f);
  EXPECT_NEAR(bottom.r, 0.689f * 0.2f, 0.01f);  // ambient only: material ambient x 0x33
  EXPECT_NEAR(top.a, 1.0f, 1e-3f);              // alpha of the diffuse material
  expectBackground(at(1, 1));
  expectBackground(at(kSize - 2, kSize - 2));
}

// Lit from the camera, the outside facing it is bright; culling the
// clockwise (outside) faces instead shows the unlit inside of the far half.
TEST_F(GlDeviceTest, CullCcwShowsTheOutside) {
  struct Case {
    uint32_t cull;
    float minBrightness, maxBrightness;
  };
  for (Case c : {Case{CULL_CCW, 2.0f, 3.0f}, Case{CULL_CW, 0.0f, 0.5f}}) {
    beginTarget(kBackground);
    setLight({0, 0, 1});
    device_->setRenderState(RenderState::CullMode, c.cull);
    device_->setMaterial(grey());
    auto beam = createCylinder(1, 1, 3, 16, 2);
    device_->setTransform(TransformState::World, matrixRotationYawPitchRoll(kHalfPi, 0, 0));
    device_->drawSubset(*beam, 0);
    readTarget();
    float centre = brightness(at(kSize / 2, kSize / 2));
    EXPECT_GE(centre, c.minBrightness) << "cull " << c.cull;
    EXPECT_LE(centre, c.maxBrightness) << "cull " << c.cull;
  }
}

// A zero-length cylinder (a file of size 0) still has lit caps.
TEST_F(GlDeviceTest, ZeroLengthCylinderCapFacesTheLight) {
  beginTarget(0);
  setLight({0, 0, 1});
  device_->setMaterial(grey());
  auto disc = createCylinder(1, 1, 0, 16, 2);
  device_->drawSubset(*disc, 0);
  readTarget();
  EXPECT_NEAR(at(kSize / 2, kSize / 2).r, 0.689f * 0.2f + 0.689f, 0.01f);
}

// Unlit wire frame (the picked-object box): white lines, the faces stay empty.
TEST_F(GlDeviceTest, WireframeWithoutLightingIsWhiteLines) {
  beginTarget(0x00000000);
  auto box = makeBox(1, 1, 1);
  device_->setTransform(TransformState::World, matrixRotationYawPitchRoll(0.5f, 0.4f, 0));
  device_->setRenderState(RenderState::Lighting, 0);
  device_->setRenderState(RenderState::FillMode, FILL_WIREFRAME);
  device_->drawSubset(*box, 0);
  device_->setRenderState(RenderState::FillMode, FILL_SOLID);
  readTarget();
  int white = 0, other = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Pixel p = at(x, y);
      if (p.r > 0.998f && p.g > 0.998f && p.b > 0.998f && p.a > 0.998f) ++white;
      else if (brightness(p) != 0.0f) ++other;
    }
  EXPECT_GT(white, 40);
  EXPECT_LT(white, kSize * kSize / 4);
  EXPECT_EQ(other, 0);
}

// EXP2 fog on view depth: colour = mix(fog, colour, exp(-(d * density)^2)).
TEST_F(GlDeviceTest, Exp2FogPullsFarObjectsToTheFogColour) {
  beginTarget(0);
  auto square = makeSquare(0.3f);
  device_->setRenderState(RenderState::Lighting, 0);
  device_->setRenderState(RenderState::FogEnable, 1);
  device_->setRenderState(RenderState::FogTableMode, FOG_EXP2);
  device_->setRenderState(RenderState::FogColor, 0x00FF0000);
  device_->setRenderState(RenderState::FogDensity, floatBits(0.05f));
  const float nearZ = -2.0f, farZ = 15.0f;  // view depths 3 and 20
  device_->setTransform(TransformState::World, matrixTranslation(-0.5f, 0, nearZ));
  device_->drawSubset(*square, 0);
  device_->setTransform(TransformState::World, matrixTranslation(1.0f, 0, farZ));
  device_->drawSubset(*square, 0);
  readTarget();
  for (float z : {nearZ, farZ}) {
    float d = z + 5.0f;
    float f = std::exp(-(d * 0.05f) * (d * 0.05f));
    Pixel p = atWorld({z == nearZ ? -0.5f : 1.0f, 0, z});
    EXPECT_NEAR(p.r, 1.0f, 2e-3f);
    EXPECT_NEAR(p.g, f, 5e-3f) << "depth " << d;
    EXPECT_NEAR(p.b, f, 5e-3f) << "depth " << d;
  }
}

// Specular highlight only with SpecularEnable: a sharp white spot on grey.
TEST_F(GlDeviceTest, SpecularNeedsSpecularEnable) {
  float centre[2];
  for (uint32_t enable : {0u, 1u}) {
    beginTarget(0);
    setLight({0, 0, 1});
    Material m = grey();
    m.specular = {1, 1, 1, 1};
    m.power = 60;
    device_->setMaterial(m);
    device_->setRenderState(RenderState::SpecularEnable, enable);
    auto beam = createCylinder(1, 1, 3, 16, 2);
    device_->setTransform(TransformState::World, matrixRotationYawPitchRoll(kHalfPi, 0, 0));
    device_->drawSubset(*beam, 0);
    readTarget();
    centre[enable] = at(kSize / 2, kSize / 2).r;
  }
  EXPECT_NEAR(centre[0], 0.689f * 0.2f + 0.689f, 0.03f);
  EXPECT_GT(centre[1], centre[0] + 0.05f);
}

// A clear covers the viewport only; rows are read from the top.
TEST_F(GlDeviceTest, ClearCoversTheViewportFromTheTop) {
  beginTarget(0xFF0000FF);
  device_->setViewport({0, 0, kSize, kSize / 4, 0.0f, 1.0f});
  device_->clear(CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  readTarget();
  EXPECT_EQ(at(5, 2).r, 1.0f);
  EXPECT_EQ(at(5, 2).b, 0.0f);
  EXPECT_EQ(at(5, kSize - 3).r, 0.0f);
  EXPECT_EQ(at(5, kSize - 3).b, 1.0f);
}

TEST_F(GlDeviceTest, RenderTargetSetsTheViewport) {
  auto texture = device_->createRenderTargetTexture(40, 30);
  ASSERT_TRUE(texture);
  auto back = device_->getRenderTarget(0);
  device_->setRenderTarget(0, device_->surfaceOf(texture));
  EXPECT_EQ(device_->getViewport().width, 40);
  EXPECT_EQ(device_->getViewport().height, 30);
  device_->setRenderTarget(0, back);
  EXPECT_EQ(device_->getViewport().width, back->width());
  EXPECT_EQ(device_->getRenderTarget(0), back);
  EXPECT_FALSE(device_->createRenderTargetTexture(0, 10));
}

// Both devices start from the same states.
TEST_F(GlDeviceTest, DefaultsMatchTheNullDevice) {
  NullDevice null(window_->drawableWidth(), window_->drawableHeight());
  for (uint32_t s : {7u, 8u, 14u, 19u, 20u, 22u, 27u, 28u, 29u, 34u, 35u, 38u, 137u, 139u})
    EXPECT_EQ(device_->getRenderState(static_cast<RenderState>(s)),
              null.getRenderState(static_cast<RenderState>(s)))
        << "render state " << s;
  for (SamplerState s : {SamplerState::MinFilter, SamplerState::MagFilter, SamplerState::MipFilter})
    EXPECT_EQ(device_->getSamplerState(0, s), null.getSamplerState(0, s));
  EXPECT_EQ(device_->getViewport().width, null.getViewport().width);
  EXPECT_EQ(device_->getViewport().height, null.getViewport().height);
  EXPECT_EQ(device_->getRenderState(RenderState::FogDensity), floatBits(1.0f));
  DeviceCaps caps = device_->caps();
  EXPECT_FALSE(caps.renderer.empty());
  EXPECT_EQ(caps.pixelShaderVersion, 0x0300u);
  EXPECT_TRUE(caps.floatCubeRenderTargets && caps.postPixelShaderBlending);
}

}  // namespace
}  // namespace arbolux::test
