/*
 * Builds what the GL tests share: a window per test suite, a device per test, and a square target
 * with a fixed camera. A test calls beginTarget(), sets light and states, draws, then calls
 * readTarget(), which fills the pixels that at() and atWorld() look up. The mesh helpers at the
 * end give small shapes with positions only.
 */
#include "tests/platform/gl/gl_fixture.h"

#include "tests/support/gl_test_window.h"

#include <cstring>
#include <numbers>

namespace arbolux::test {

std::unique_ptr<GlWindow> GlDeviceTest::window_;

// Runs once per suite, and a fixture derived from this one forms a suite of its own, so each of
// them gets a new window.
void GlDeviceTest::SetUpTestSuite() {
  std::string error;
  window_ = test::makeTestGlWindow("gl device test", 160, 120, &error);
  ASSERT_TRUE(window_) << error;
}

void GlDeviceTest::TearDownTestSuite() { window_.reset(); }

void GlDeviceTest::SetUp() {
  ASSERT_TRUE(window_);
  device_ = createGlDevice(window_->drawableWidth(), window_->drawableHeight());
  ASSERT_TRUE(device_);
}

// Surface and texture are released before the device that made them; the window outlives all
// three.
void GlDeviceTest::TearDown() {
  surface_.reset();
  texture_.reset();
  device_.reset();
}

// Makes a new target on each call but resets just the view, the projection and the ambient colour.
// World matrix, lights and other render states carry over from earlier draws.
void GlDeviceTest::beginTarget(Color clearColor) {
  texture_ = device_->createRenderTargetTexture(kSize, kSize);
  ASSERT_TRUE(texture_);
  surface_ = device_->surfaceOf(texture_);
  device_->setRenderTarget(0, surface_);
  device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, clearColor, 1.0f, 0);
  device_->setTransform(TransformState::View,
                        matrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
  device_->setTransform(TransformState::Projection,
                        matrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 100.0f));
  device_->setRenderState(RenderState::Ambient, 0x00333333);
}

void GlDeviceTest::setLight(const Vector3& direction) {
  Light light;
  light.type = LightType::Directional;
  light.diffuse = {1, 1, 1, 1};
  light.specular = {1, 1, 1, 1};
  light.direction = direction;
  device_->setLight(0, light);
  device_->lightEnable(0, true);
}

void GlDeviceTest::readTarget() { ASSERT_TRUE(device_->readSurface(*surface_, &pixels_)); }

// Four floats per pixel, rows from the top: (5, 2) starts at (2 * 64 + 5) * 4 = 532. Needs a prior
// readTarget() and x, y within 0 to 63.
Pixel GlDeviceTest::at(int x, int y) const {
  const float* p = &pixels_[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The point must project inside the target. World (1, 0, 0) is at depth 5 and gives x = 32 + 32 *
// 2.414 / 5 = 47.4, hence pixel (47, 32).
Pixel GlDeviceTest::atWorld(const Vector3& p) const {
  Viewport vp{0, 0, kSize, kSize, 0.0f, 1.0f};
  Vector3 s = vec3Project(p, vp, device_->getTransform(TransformState::Projection),
                          device_->getTransform(TransformState::View), Matrix4{});
  return at(static_cast<int>(s.x), static_cast<int>(s.y));
}

Material GlDeviceTest::grey() {
  Material m;
  m.diffuse = m.ambient = {0.689f, 0.689f, 0.689f, 1.0f};
  m.specular = {0, 0, 0, 1};
  m.emissive = {0, 0, 0, 1};
  m.power = 5;
  return m;
}

// The arguments are half extents. Corners 0 to 3 form the bottom, 4 to 7 the top, and the
// triangles run clockwise seen from outside, so culling counter-clockwise faces keeps the outside.
std::unique_ptr<Mesh> makeBox(float hx, float hy, float hz) {
  auto mesh = createMeshFvf(12, 8, MESH_MANAGED, FVF_XYZ);
  const float v[8][3] = {{-hx, -hy, hz}, {-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, -hy, hz},
                         {-hx, hy, hz},  {-hx, hy, -hz},  {hx, hy, -hz},  {hx, hy, hz}};
  const uint16_t i[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 1, 5, 6, 1, 6, 2,
                          0, 7, 4, 0, 3, 7, 0, 4, 1, 5, 1, 4, 7, 3, 2, 7, 2, 6};
  std::memcpy(mesh->lockVertexBuffer(0), v, sizeof v);
  mesh->unlockVertexBuffer();
  std::memcpy(mesh->lockIndexBuffer(0), i, sizeof i);
  mesh->unlockIndexBuffer();
  return mesh;
}

// Clockwise as the camera at negative z sees it.
std::unique_ptr<Mesh> makeSquare(float h) {
  auto mesh = createMeshFvf(2, 4, MESH_MANAGED, FVF_XYZ);
  const float v[4][3] = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
  const uint16_t i[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(mesh->lockVertexBuffer(0), v, sizeof v);
  mesh->unlockVertexBuffer();
  std::memcpy(mesh->lockIndexBuffer(0), i, sizeof i);
  mesh->unlockIndexBuffer();
  return mesh;
}

}  // namespace arbolux::test
