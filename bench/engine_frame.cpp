// Frame cost of the scene engine without a device: a scene of N mesh objects
// in a few levels (folders of folders of files, a quarter of them turned),
// timed per frame for update, world matrices, world bounds, render-list build
// and sort, and the whole Scene::render. Usage: engine_frame [N ...]
// (default 100000 1000000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/mesh_object.h"
#include "engine/scene.h"
#include "tests/support/scene_host_fake.h"

using namespace arbolux;

namespace {

// Folders of 50 files under 20 folders per level-1 folder, until count objects exist.
void buildScene(Scene& scene, size_t count) {
  size_t made = 0;
  int turn = 0;
  auto place = [&](SceneObject* object, float x, float y) {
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
      for (int i = 0; i < 50 && made < count; ++i)
        place(scene.createObject(1, folder), static_cast<float>(i) * 0.1f, 0.0f);
    }
  }
}

double millisecondsPerCall(int repeats, const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repeats;
}

void benchmarkScene(size_t count) {
  test::FakeHost host{1024, 768};
  Scene scene;
  scene.init(&host);
  const auto built = std::chrono::steady_clock::now();
  buildScene(scene, count);
  const std::chrono::duration<double, std::milli> buildTime =
      std::chrono::steady_clock::now() - built;
  scene.render(0.0f);  // first frame: warms the lists
  const int repeats = count >= 1000000 ? 5 : 20;
  SceneObject& root = scene.getRootObject();
  const Matrix4 identity;
  const double update = millisecondsPerCall(repeats, [&] { scene.updateObjects(); });
  const double world = millisecondsPerCall(repeats, [&] { root.updateWorldMatrix(&identity); });
  const double bounds = millisecondsPerCall(repeats, [&] { root.updateWorldBounds(); });
  const double combined = millisecondsPerCall(repeats, [&] { scene.updateWorldMatrices(); });
  const double list = millisecondsPerCall(repeats, [&] { scene.buildRenderList(); });
  const double sort = millisecondsPerCall(repeats, [&] { scene.sortRenderList(); });
  const double frame = millisecondsPerCall(repeats, [&] { scene.render(0.016f); });
  std::printf("%8zu objects (built in %.0f ms, %zu in the render list)\n", count,
              buildTime.count(), scene.getUsedRenderList().size());
  std::printf("  update %7.2f ms | world matrices %7.2f ms | bounds %7.2f ms (separate walks)\n",
              update, world, bounds);
  std::printf("  world matrices and bounds in one walk (Scene::updateWorldMatrices) %7.2f ms\n",
              combined);
  std::printf("  render list %7.2f ms | sort %7.2f ms\n", list, sort);
  std::printf("  frame work: update + world and bounds + render list + sort = %7.2f ms\n",
              update + combined + list + sort);
  std::printf("  whole frame (Scene::render, no device) %7.2f ms\n", frame);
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
  std::printf("engine frame without a device (target: at most 15 ms per frame at 100000)\n");
  for (size_t count : counts) benchmarkScene(count);
  return 0;
}
