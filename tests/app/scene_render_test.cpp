// A scene drawn by the GL device (SDL's offscreen driver without a display):
// one lit grey beam and the wire box around a picked object, and a field of
// beams whose render list leaves some out and draws some coarse, read back
// from the scene's texture.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/scene.h"
#include "platform/gl/gl_device.h"
#include "render/mesh.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scene_host_fake.h"

namespace arbolux {
namespace {

constexpr int kSize = 96;

class ReadableScene : public Scene {
 public:
  const std::shared_ptr<Surface>& surface() const { return sceneSurface_; }
};

struct Rgb {
  float r, g, b;
};

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = test::makeTestGlWindow("scene render test", 160, 120, &error);
    ASSERT_TRUE(window_) << error;
    device_ = createGlDevice(window_->drawableWidth(), window_->drawableHeight());
    ASSERT_TRUE(device_);
    host_.device = device_.get();
    scene_ = std::make_unique<ReadableScene>();
    scene_->init(&host_);
    ASSERT_TRUE(scene_->surface());
  }

  void TearDown() override {
    scene_.reset();
    device_.reset();
    window_.reset();
  }

  MaterialMeshObject* addObject(const Vector4& position, const Vector4& boxMin,
                                const Vector4& boxMax) {
    auto* object = static_cast<MaterialMeshObject*>(scene_->createObject(1));
    object->setPosition(position);
    object->setLocalBox(boxMin, boxMax);
    return object;
  }

  // One frame in the order of the scene's render, with picking between the
  // update and the drawing.
  void drawFrame(SceneObject* picked) {
    device_->setRenderTarget(0, scene_->surface());
    scene_->clearBackground();
    scene_->updateObjects();
    scene_->updateWorldMatrices();
    scene_->buildRenderList();
    scene_->applyViewMatrix();
    if (picked) picked->setPicked(true);
    scene_->drawRenderList();
    device_->flush();
    ASSERT_TRUE(device_->readSurface(*scene_->surface(), &pixels_));
  }

  Rgb at(int x, int y) const {
    const float* p = &pixels_[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  // Pixel coordinates of a world point in the camera's view.
  void project(const Vector3& point, int* x, int* y) const {
    const Camera& camera = *scene_->getCamera();
    const Vector3 s = vec3Project(point, Viewport{0, 0, kSize, kSize, 0.0f, 1.0f},
                                  camera.getProjectionMatrix(), camera.getViewMatrix(), Matrix4{});
    *x = static_cast<int>(s.x);
    *y = static_cast<int>(s.y);
  }

  Rgb atWorld(const Vector3& point) const {
    int x, y;
    project(point, &x, &y);
    return at(x, y);
  }

  // The whitest pixel within one pixel of where a world point appears.
  float brightestNear(const Vector3& point) const {
    int x, y;
    project(point, &x, &y);
    float best = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Rgb c = at(x + dx, y + dy);
        best = std::max(best, std::min({c.r, c.g, c.b}));
      }
    return best;
  }

  test::FakeHost host_{kSize, kSize};
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<ReadableScene> scene_;
  std::vector<float> pixels_;
};

TEST_F(SceneRenderTest, DrawsTheLitBeamAndTheBoxAroundThePickedObject) {
  MaterialMeshObject* beam = addObject(Vector4(0, 0, 0), Vector4(-1, -1, -2), Vector4(1, 1, 2));
  beam->meshSlot() = createCylinder(1.0f, 1.0f, 4.0f, 32, 2);
  Material grey;
  grey.diffuse = grey.ambient = {0.689f, 0.689f, 0.689f, 1.0f};
  grey.specular = grey.emissive = {0, 0, 0, 1};
  grey.power = 5.0f;
  beam->materials = {grey};
  beam->textures = {nullptr};
  beam->setRotation(0, std::numbers::pi_v<float> / 2, 0);  // along x
  beam->setMeshReady(true);
  MaterialMeshObject* marked = addObject(Vector4(0, -3, 0), Vector4(-1, -1, -1), Vector4(1, 1, 1));

  Camera& camera = *scene_->getCamera();
  camera.setPosition(0, 0, -12);
  camera.setLookAt(0, 0, 0);
  camera.setProjection(matrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 1.0f, 0.1f, 100.0f));
  scene_->setUpLight(Vector4(0, -1, 0));  // from above
  drawFrame(marked);

  const Rgb background = at(2, 2);
  EXPECT_NEAR(background.r, 198.0f / 255.0f, 0.01f);
  EXPECT_NEAR(background.g, 226.0f / 255.0f, 0.01f);
  EXPECT_NEAR(background.b, 1.0f, 0.01f);

  const Rgb upper = atWorld({0, 0.7f, -0.71f});
  const Rgb lower = atWorld({0, -0.7f, -0.71f});
  EXPECT_NEAR(upper.r, upper.g, 0.02f);  // grey
  EXPECT_NEAR(upper.g, upper.b, 0.02f);
  EXPECT_NEAR(lower.r, lower.b, 0.02f);
  EXPECT_GT(upper.r, lower.r + 0.2f);
  EXPECT_LT(lower.b, 0.6f);  // not the background either

  // Wire lines on the box's front edges and the front face's diagonal; the
  // faces themselves are not filled.
  EXPECT_GT(brightestNear({0, -2, -1}), 0.97f);
  EXPECT_GT(brightestNear({-1, -3, -1}), 0.97f);
  EXPECT_GT(brightestNear({0, -3, -1}), 0.97f);
  const Rgb inside = atWorld({0.5f, -3.5f, -1});
  EXPECT_NEAR(inside.r, background.r, 0.01f);
  EXPECT_NEAR(inside.b, background.b, 0.01f);
}

// Beams of every size and turn strewn over and around the view, a quarter of
// them under folders that are not drawn themselves (whose children keep the
// provisional boxes of the bounds walk): the render list leaves some out and
// draws some coarse, and the picture differs from the one drawn all in full
// by at most one pixel per coarse beam.
TEST_F(SceneRenderTest, LeftOutAndCoarseBeamsKeepThePicture) {
  std::mt19937 random(5);
  auto uniform = [&random](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  Material lit;
  lit.diffuse = lit.ambient = {0.3f, 0.8f, 0.2f, 1.0f};
  lit.specular = {1, 1, 1, 1};
  lit.power = 10.0f;
  SceneObject* folder = nullptr;
  for (int i = 0; i < 600; ++i) {
    if (i % 4 == 0) {
      folder = scene_->createObject(1);
      folder->setPosition(uniform(-2, 2), uniform(-2, 2), uniform(0, 10));
      folder->setRotation(uniform(-3, 3), uniform(-3, 3), 0);
      folder->setVisibleFlag(false);
    }
    const float r = i % 3 ? uniform(0.003f, 0.03f) : uniform(0.05f, 0.4f);
    const float length = uniform(0.0f, 6 * r);
    auto* beam =
        static_cast<MaterialMeshObject*>(scene_->createObject(1, i % 2 ? folder : nullptr));
    beam->meshSlot() = createCylinder(r, r, length, 16, 2);
    beam->setLocalBox(Vector4(-r, -r, -length / 2), Vector4(r, r, length / 2));
    beam->materials = {lit};
    beam->textures = {nullptr};
    const float z = uniform(-8.0f, 60.0f), spread = 0.6f * (z + 12.0f) + 1.0f;
    beam->setPosition(uniform(-spread, spread), uniform(-spread, spread), z);
    beam->setRotation(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
    beam->setMeshReady(true);
  }
  Camera& camera = *scene_->getCamera();
  camera.setPosition(0, 0, -12);
  camera.setLookAt(0, 0, 0);
  camera.setProjection(matrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 1.0f, 0.1f, 100.0f));
  scene_->setUpLight(Vector4(0.3f, -1, 0.6f));
  device_->setRenderState(RenderState::SpecularEnable, 1);

  scene_->judgesDetail = false;
  drawFrame(nullptr);
  device_->present();
  const DeviceStats full = device_->stats();
  const std::vector<float> inFull = pixels_;
  scene_->judgesDetail = true;
  drawFrame(nullptr);
  device_->present();
  const DeviceStats judged = device_->stats();
  EXPECT_EQ(full.cylinderDraws, 600u);
  EXPECT_EQ(full.coarseCylinders, 0u);
  EXPECT_LT(judged.cylinderDraws, 560u) << "some are left out";
  EXPECT_GT(judged.coarseCylinders, 50u) << "some are drawn coarse";
  size_t differing = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4)
    differing += pixels_[i] != inFull[i] || pixels_[i + 1] != inFull[i + 1] ||
                 pixels_[i + 2] != inFull[i + 2];
  EXPECT_LE(differing, judged.coarseCylinders);
}

}  // namespace
}  // namespace arbolux
