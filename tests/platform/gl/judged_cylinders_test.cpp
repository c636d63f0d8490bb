// Cylinders judged as the render list judges them (render/draw_detail.h) and
// drawn by the GL device as asked: those left out would not have changed the
// picture, and each drawn coarse changes at most one pixel, also when the
// coarse ones are batched in a list of their own.
#include <cmath>
#include <numbers>
#include <random>

#include "render/draw_detail.h"
#include "tests/platform/gl/gl_fixture.h"

namespace arbolux::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Material shiny(float u) {
  Material m;
  m.diffuse = m.ambient = {0.2f + 0.7f * u, 0.9f - 0.7f * u, 0.3f, 1.0f};
  m.specular = {1, 1, 1, 1};
  m.power = 12;
  return m;
}

struct Instance {
  std::unique_ptr<Mesh> mesh;
  Matrix4 world;
  Material material;
};

// Which of the judge's choices to follow: leaving out, drawing coarse.
struct Drawing {
  bool cull = true, reduce = true;
  bool flushEach = false;       // flush after every draw
  bool switchSpecular = false;  // turn specular highlights off and on every 50 draws
  const Matrix4* projection = nullptr;  // instead of the fixture's perspective
};

class JudgedCylindersTest : public GlDeviceTest {
 protected:
  // Draws the instances into a fresh target, lit with specular highlights,
  // each judged on its world box against the device's view; returns the
  // pixels, the statistics in stats_ and leftOut_.
  std::vector<float> draw(const std::vector<Instance>& instances, const Drawing& how) {
    freshDevice();
    beginTarget(0x00C6E2FF);
    if (how.projection) device_->setTransform(TransformState::Projection, *how.projection);
    setLight({0.3f, -1.0f, 0.6f});
    device_->setRenderState(RenderState::SpecularEnable, 1);
    DetailJudge judge;
    judge.set(device_->getTransform(TransformState::View),
              device_->getTransform(TransformState::Projection), device_->getViewport());
    leftOut_ = 0;
    for (size_t i = 0; i < instances.size(); ++i) {
      if (how.switchSpecular && i % 50 == 49)
        device_->setRenderState(RenderState::SpecularEnable, (i / 50) % 2);
      const DrawChoice choice = judged(judge, instances[i]);
      if (choice == DrawChoice::leftOut && how.cull) {
        ++leftOut_;
        continue;
      }
      const bool coarse = choice == DrawChoice::coarse && how.reduce;
      device_->setTransform(TransformState::World, instances[i].world);
      device_->setMaterial(instances[i].material);
      device_->drawSubset(*instances[i].mesh, 0, coarse ? MeshDetail::coarse : MeshDetail::full);
      if (how.flushEach) device_->flush();
    }
    readTarget();
    device_->present();
    stats_ = device_->stats();
    return pixels_;
  }

  static DrawChoice judged(const DetailJudge& judge, const Instance& instance) {
    const auto& cylinder = static_cast<const CylinderMesh&>(*instance.mesh);
    Vector4 lo, hi;
    cylinderWorldBox(instance.world, cylinder, &lo, &hi);
    return judge.judgeCylinder(cylinder.shape(), lo, hi);
  }

  void freshDevice() {
    surface_.reset();
    texture_.reset();
    device_ = createGlDevice(window_->drawableWidth(), window_->drawableHeight());
  }

  static size_t differingPixels(const std::vector<float>& a, const std::vector<float>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    return n;
  }

  float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
  }
  Matrix4 anyTurn() {
    return matrixRotationYawPitchRoll(uniform(-kPi, kPi), uniform(-kPi, kPi), 0);
  }

  DeviceStats stats_;
  int leftOut_ = 0;
  std::mt19937 random_;
};

TEST_F(JudgedCylindersTest, InstancesOutsideTheViewAreNotDrawn) {
  std::vector<Instance> instances;
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(50, 0, 0), Vector3(0, 0, -20), Vector3(0, 0, 500)})
    instances.push_back({createCylinder(0.5f, 0.5f, 1.0f, 16, 2), matrixTranslation(p.x, p.y, p.z),
                         shiny(0.5f)});
  draw(instances, {});
  EXPECT_EQ(leftOut_, 3);  // right, behind the eye, beyond the far plane
  EXPECT_EQ(stats_.cylinderDraws, 1u);
  EXPECT_EQ(stats_.coarseCylinders, 0u);
  EXPECT_EQ(stats_.drawCalls, 1u);
  EXPECT_NE(at(kSize / 2, kSize / 2).r, at(1, 1).r);

  // The zero projection of the first frames judges nothing: all four are drawn.
  Matrix4 zero = Matrix4::zero();
  draw(instances, {.projection = &zero});
  EXPECT_EQ(leftOut_, 0);
  EXPECT_EQ(stats_.cylinderDraws, 4u);
  EXPECT_EQ(stats_.drawCalls, 1u);
}

// Cylinders of every size and turn, sheared and scaled, strewn over and
// around the view (many across its edges and the near and far planes): the
// picture with culling is the picture without, pixel for pixel.
TEST_F(JudgedCylindersTest, CullingLeavesThePictureUnchanged) {
  random_.seed(7);
  // Half the width of the view at depth d is 0.41 d in perspective, 2.5 in the orthographic view.
  auto strew = [&](auto spread) {
    std::vector<Instance> instances;
    for (int i = 0; i < 400; ++i) {
      float r = uniform(0.05f, 0.6f);
      Matrix4 shape;
      shape.m[0][0] = uniform(0.5f, 1.5f);
      shape.m[1][0] = uniform(-0.8f, 0.8f);
      shape.m[2][2] = uniform(0.5f, 2.0f);
      float z = uniform(-6.0f, 105.0f), s = spread(z + 5.0f);
      instances.push_back({createCylinder(r, uniform(0.0f, r), uniform(0.0f, 3.0f), 16, 2),
                           shape * anyTurn() * matrixTranslation(uniform(-s, s), uniform(-s, s), z),
                           shiny(uniform(0, 1))});
    }
    return instances;
  };
  const Matrix4 ortho = matrixOrthoLH(5.0f, 5.0f, 1.0f, 100.0f);
  for (const Matrix4* projection : {static_cast<const Matrix4*>(nullptr), &ortho}) {
    const char* name = projection ? "orthographic" : "perspective";
    std::vector<Instance> instances = projection ? strew([](float) { return 3.5f; })
                                                 : strew([](float d) { return 0.6f * d + 1.5f; });
    std::vector<float> all =
        draw(instances, {.cull = false, .reduce = false, .projection = projection});
    EXPECT_EQ(stats_.cylinderDraws, instances.size()) << name;
    std::vector<float> culled = draw(instances, {.reduce = false, .projection = projection});
    EXPECT_GT(leftOut_, 40) << name;
    EXPECT_LT(leftOut_, 360) << name;
    EXPECT_EQ(differingPixels(all, culled), 0u) << name;
  }
}

// A cylinder far off, well under a pixel, placed on the ray through the
// centre of pixel (40, 20): judged coarse and drawn so, it still lights
// exactly that pixel.
TEST_F(JudgedCylindersTest, TinyDistantCylinderIsDrawnCoarseAndCoversItsPixel) {
  struct Case {
    const char* name;
    float yaw, pitch;
  };
  for (Case c : {Case{"end on", 0, 0}, Case{"sideways", kPi / 2, 0}, Case{"oblique", 0.7f, 0.5f}}) {
    for (bool reduce : {false, true}) {
      freshDevice();
      beginTarget(0);
      device_->setRenderState(RenderState::Lighting, 0);
      Viewport vp{0, 0, kSize, kSize, 0.0f, 1.0f};
      Matrix4 projection = device_->getTransform(TransformState::Projection);
      Matrix4 view = device_->getTransform(TransformState::View);
      float depth = vec3Project({0, 0, 15}, vp, projection, view, Matrix4{}).z;
      Vector3 p = vec3Unproject({40.5f, 20.5f, depth}, vp, projection, view, Matrix4{});
      const Instance tiny{createCylinder(0.03f, 0.03f, 0.06f, 16, 2),
                          matrixRotationYawPitchRoll(c.yaw, c.pitch, 0) *
                              matrixTranslation(p.x, p.y, p.z),
                          Material{}};
      DetailJudge judge;
      judge.set(view, projection, vp);
      EXPECT_EQ(judged(judge, tiny), DrawChoice::coarse) << c.name;
      device_->setTransform(TransformState::World, tiny.world);
      device_->drawSubset(*tiny.mesh, 0, reduce ? MeshDetail::coarse : MeshDetail::full);
      readTarget();
      device_->present();
      EXPECT_EQ(device_->stats().coarseCylinders, reduce ? 1u : 0u) << c.name;
      int lit = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit += at(x, y).r > 0.0f;
      EXPECT_GT(at(40, 20).r, 0.99f) << c.name << (reduce ? ", coarse" : ", full");
      EXPECT_EQ(lit, 1) << c.name << (reduce ? ", coarse" : ", full");
    }
  }
}

// A field of cylinders from a hundredth of a pixel to a few pixels across.
// The coarse ones may change at most the one pixel each can reach. Their own
// list, drawn after the full one at every flush, looks the same as drawing
// each at once, also when states change in between.
TEST_F(JudgedCylindersTest, CoarseCylindersChangeAtMostOnePixelEach) {
  random_.seed(11);
  std::vector<Instance> instances;
  for (int i = 0; i < 600; ++i) {
    float z = uniform(5.0f, 40.0f), s = 0.4f * (z + 5.0f), r = uniform(0.01f, 0.15f);
    instances.push_back({createCylinder(r, r, uniform(0.0f, 0.4f), 16, 2),
                         anyTurn() * matrixTranslation(uniform(-s, s), uniform(-s, s), z),
                         shiny(uniform(0, 1))});
  }
  std::vector<float> full = draw(instances, {.reduce = false});
  std::vector<float> coarse = draw(instances, {});
  uint64_t reduced = stats_.coarseCylinders;
  EXPECT_EQ(stats_.drawCalls, 2u);  // one draw per list
  EXPECT_GT(reduced, 100u);
  EXPECT_LT(reduced, 500u);
  EXPECT_LE(differingPixels(full, coarse), reduced);
  EXPECT_EQ(differingPixels(coarse, draw(instances, {.flushEach = true})), 0u);
  EXPECT_EQ(stats_.coarseCylinders, reduced);
  std::vector<float> switching = draw(instances, {.switchSpecular = true});
  EXPECT_LE(stats_.drawCalls, 26u);  // at most two lists in each of 13 runs of the same states
  std::vector<float> switchingInOrder =
      draw(instances, {.flushEach = true, .switchSpecular = true});
  EXPECT_EQ(differingPixels(switching, switchingInOrder), 0u);
  EXPECT_NE(differingPixels(switching, coarse), 0u);
}

}  // namespace
}  // namespace arbolux::test
