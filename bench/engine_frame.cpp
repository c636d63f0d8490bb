// Frame cost of the scene engine without drawing: a scene of N cylinder mesh
// objects in a few levels (folders of folders of files, a quarter of them
// turned) on a null device, in view of its camera. Times the engine's steps
// of a frame (update, world matrices and boxes, render list, the judgement
// of the cylinders), first walking every object every frame (Scene's
// fullWalks, the code as it was), then with change tracking: a steady frame,
// and the frame after a small change. Usage: engine_frame [N ...] (default
// 100000 1000000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/scene.h"
#include "render/null_device.h"
#include "tests/support/scene_host_fake.h"

using namespace arbolux;

namespace {

struct Built {
  std::vector<SceneObject*> files, folders;
};

// Folders of 50 files under 20 folders per level-1 folder, until count objects exist.
Built buildScene(Scene& scene, size_t count) {
  Built built;
  size_t made = 0;
  int turn = 0;
  auto place = [&](SceneObject* object, float x, float y) {
    auto* mesh = static_cast<MaterialMeshObject*>(object);
    mesh->meshSlot() = createCylinder(0.5f, 0.5f, 2.0f, 16, 2);
    mesh->materials.resize(1);
    mesh->textures.resize(1, nullptr);
    mesh->setMeshReady(true);
    object->setPosition(x, y, 0.5f);
    object->setLocalBox(Vector4(-0.5f, -0.5f, -1.0f), Vector4(0.5f, 0.5f, 1.0f));
    if (++turn % 4 == 0) object->setRotation(0.0f, 1.5707964f, 0.0f);
    ++made;
  };
  while (made < count) {
    SceneObject* top = scene.createObject(1);
    place(top, static_cast<float>(made % 97), 0.0f);
    for (int f = 0; f < 20 && made < count; ++f) {
      SceneObject* folder = scene.createObject(1, top);
      place(folder, static_cast<float>(f), 1.0f);
      built.folders.push_back(folder);
      for (int i = 0; i < 50 && made < count; ++i) {
        SceneObject* file = scene.createObject(1, folder);
        place(file, static_cast<float>(i) * 0.1f, 0.0f);
        built.files.push_back(file);
      }
    }
  }
  return built;
}

// The engine's steps of a frame, drawing apart.
void engineFrame(Scene& scene) {
  scene.updateObjects();
  scene.updateWorldMatrices();
  scene.buildRenderList();
  scene.applyViewMatrix();
  scene.updateJudgement();
}

// Median of repeats; before each, prepare (untimed).
double medianMilliseconds(int repeats, const std::function<void()>& prepare,
                          const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    times.push_back(spent.count());
  }
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[repeats / 2];
}

double medianMilliseconds(int repeats, const std::function<void()>& work) {
  return medianMilliseconds(repeats, [] {}, work);
}

void fullWalks(Scene& scene, int repeats) {
  scene.fullWalks = true;
  engineFrame(scene);
  const double update = medianMilliseconds(repeats, [&] { scene.updateObjects(); });
  const double world = medianMilliseconds(repeats, [&] { scene.updateWorldMatrices(); });
  const double list = medianMilliseconds(repeats, [&] { scene.buildRenderList(); });
  // The judgement of every entry, as the full pass over the list makes it.
  scene.fullWalks = false;
  engineFrame(scene);
  Camera& camera = *scene.getCamera();
  int step = 0;
  const double judge = medianMilliseconds(
      repeats,
      [&] {
        camera.setPosition(0.01f * static_cast<float>(++step % 7), 30.0f, -60.0f);
        scene.updateWorldMatrices();
        scene.applyViewMatrix();
      },
      [&] { scene.updateJudgement(); });
  std::printf("  every object every frame: update %.2f | world and boxes %.2f | render list "
              "and sort %.2f | judgement %.2f | frame %.2f ms\n",
              update, world, list, judge, update + world + list + judge);
}

void tracked(Scene& scene, const Built& built, int repeats) {
  scene.fullWalks = false;
  engineFrame(scene);
  const double steady = medianMilliseconds(repeats * 10, [&] { engineFrame(scene); });
  int step = 0;
  auto afterChange = [&](const std::function<void()>& change) {
    return medianMilliseconds(repeats, change, [&] { engineFrame(scene); });
  };
  auto sign = [&step] { return ++step % 2 ? 1.0f : -1.0f; };
  SceneObject* file = built.files[built.files.size() / 2];
  SceneObject* folder = built.folders[built.folders.size() / 2];
  Camera& camera = *scene.getCamera();
  const double moved = afterChange([&] { file->moveBy(0.01f * sign(), 0, 0); });
  const double turned = afterChange([&] { folder->turnBy(0, 0.01f * sign(), 0); });
  const double hidden = afterChange([&] { file->setVisible(sign() < 0); });
  const double viewed = afterChange([&] { camera.setPosition(0.01f * sign(), 30.0f, -60.0f); });
  std::printf("  change tracking: steady frame %.4f ms | after a file moved %.3f | a folder of "
              "50 turned %.3f | a file hidden %.2f | the view moved %.2f ms\n",
              steady, moved, turned, hidden, viewed);
}

void benchmarkScene(size_t count) {
  NullDevice device(1024, 768);
  test::FakeHost host{1024, 768, &device};
  Scene scene;
  scene.init(&host);
  Camera& camera = *scene.getCamera();
  camera.setPosition(0.0f, 30.0f, -60.0f);
  camera.setProjection(matrixPerspectiveFovLH(0.7853982f, 4.0f / 3.0f, 0.1f, 1000.0f));
  const auto start = std::chrono::steady_clock::now();
  const Built built = buildScene(scene, count);
  const std::chrono::duration<double, std::milli> buildTime =
      std::chrono::steady_clock::now() - start;
  engineFrame(scene);  // first frame: makes everything
  std::printf("%8zu objects (built in %.0f ms, %zu in the render list)\n", count,
              buildTime.count(), scene.getUsedRenderList().size());
  const int repeats = count >= 1000000 ? 5 : 20;
  fullWalks(scene, repeats);
  tracked(scene, built, repeats);
  const auto destroyed = std::chrono::steady_clock::now();
  scene.reset();
  const std::chrono::duration<double, std::milli> resetTime =
      std::chrono::steady_clock::now() - destroyed;
  std::printf("  reset (kill, purge, destroy) %.0f ms\n", resetTime.count());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::strtoull(argv[i], nullptr, 10));
  if (counts.empty()) counts = {100000, 1000000};
  std::printf("engine frame without drawing (target: a steady frame well under 1 ms at 1000000)\n");
  for (size_t count : counts) benchmarkScene(count);
  return 0;
}
