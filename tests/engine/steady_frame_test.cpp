// A frame in which nothing changed does no work object by object, and a
// small change costs the objects it touches: on a scene of 100,000 objects
// (folders of folders of files) the frame's counts of work are read, and the
// world matrices and boxes are overwritten between frames, so that any
// object a steady frame made again would show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

constexpr int kTops = 100, kFolders = 20, kFiles = 49;  // 100 x (1 + 20 x (1 + 49)) = 100,100

struct BigScene : ::testing::Test {
  BigScene() {
    scene.init(&host);
    scene.getCamera()->setProjection(matrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 0.1f, 100.0f));
    for (int t = 0; t < kTops; ++t) {
      SceneObject* top = make(&scene.getRootObject(), static_cast<float>(t));
      for (int f = 0; f < kFolders; ++f) {
        SceneObject* folder = make(top, static_cast<float>(f));
        for (int i = 0; i < kFiles; ++i) make(folder, 0.1f * static_cast<float>(i));
      }
    }
    frame();  // makes everything
  }
  SceneObject* make(SceneObject* parent, float x) {
    SceneObject* object = scene.createObject(1, parent);
    object->setPosition(x, 1.0f, 0.5f);
    object->setLocalBox(Vector4(-0.5f, -0.5f, -1.0f), Vector4(0.5f, 0.5f, 1.0f));
    objects.push_back(object);
    return object;
  }
  void frame() {
    device.draws.clear();
    counter.advance(16);
    scene.render(0.016f);
  }
  // Every world matrix and box overwritten with what no walk makes.
  void poison() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (SceneObject* object : objects) {
      object->world.m[3][3] = nan;
      object->worldBoxMin.x = nan;
    }
  }
  size_t poisoned() const {
    size_t n = 0;
    for (const SceneObject* object : objects)
      n += std::isnan(object->world.m[3][3]) && std::isnan(object->worldBoxMin.x);
    return n;
  }

  test::ManualCounter counter;
  NullDevice device{640, 480};
  test::FakeHost host{640, 480, &device};
  test::TestScene scene;
  std::vector<SceneObject*> objects;
};

TEST_F(BigScene, ASteadyFrameTouchesNoObject) {
  ASSERT_EQ(objects.size(), 100100u);
  poison();
  for (int i = 0; i < 3; ++i) {
    frame();
    const Scene::FrameWork& work = scene.lastFrameWork();
    EXPECT_FALSE(work.full);
    EXPECT_EQ(work.walked, 0u);
    EXPECT_EQ(work.listed, 0u);
    EXPECT_EQ(work.judged, 0u);
    EXPECT_EQ(work.updates, 1u);   // the camera's, which reports the listener
    EXPECT_EQ(work.ownWalks, 1u);  // and makes the view
  }
  EXPECT_EQ(poisoned(), objects.size());
}

struct SmallChange {
  const char* name;
  std::function<void(BigScene&)> change;
  size_t walked, listed, judged;
};

void PrintTo(const SmallChange& c, std::ostream* out) { *out << c.name; }

class BigSceneChange : public BigScene, public ::testing::WithParamInterface<SmallChange> {};

TEST_P(BigSceneChange, CostsTheObjectsItTouches) {
  const SmallChange& c = GetParam();
  c.change(*this);
  frame();
  const Scene::FrameWork& work = scene.lastFrameWork();
  EXPECT_EQ(work.walked, c.walked);
  EXPECT_EQ(work.listed, c.listed);
  EXPECT_EQ(work.judged, c.judged);
  frame();  // and then nothing again
  EXPECT_EQ(scene.lastFrameWork().walked, 0u);
  EXPECT_EQ(scene.lastFrameWork().judged, 0u);
}

constexpr size_t kAll = 100100;
constexpr size_t kFolderWithFiles = 1 + kFiles;

INSTANTIATE_TEST_SUITE_P(
    Changes, BigSceneChange,
    ::testing::Values(
        SmallChange{"AFileMoves", [](BigScene& s) { s.objects[5]->moveBy(0.1f, 0, 0); }, 1, 0,
                    1},
        SmallChange{"AFolderTurns",
                    [](BigScene& s) { s.objects[1]->turnBy(0, 0.5f, 0); },
                    kFolderWithFiles, 0, kFolderWithFiles},
        SmallChange{"ABoxGrows",
                    [](BigScene& s) {
                      s.objects[7]->setLocalBox(Vector4(-1, -1, -1), Vector4(1, 1, 1));
                    },
                    1, 0, 1},
        SmallChange{"AFileIsBuilt",
                    [](BigScene& s) { static_cast<MeshObject*>(s.objects[8])->setMeshReady(true); },
                    0, 0, 1},
        SmallChange{"AFileIsHidden", [](BigScene& s) { s.objects[9]->setVisible(false); }, 1,
                    kAll - 1, kAll - 1},
        SmallChange{"AFileIsPicked", [](BigScene& s) { s.objects[9]->setPicked(true); }, 0, 0,
                    0},
        SmallChange{"TheCameraMoves",
                    [](BigScene& s) { s.scene.getCamera()->setPosition(1, 2, -20); }, 0, 0,
                    kAll}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arbolux
