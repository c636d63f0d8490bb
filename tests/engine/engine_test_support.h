#pragma once
// Shared pieces of the engine tests: a frame counter the test advances by
// hand, a log recorder and the scene's protected state opened; the host
// (which hands a scene its device) comes from tests/support.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/scene.h"
#include "render/null_device.h"
#include "tests/support/scene_host_fake.h"

namespace arbolux::test {

// Whether target is object or below it (so that adding object under target
// would make a cycle).
inline bool reaches(const SceneObject* object, const SceneObject* target) {
  std::vector<const SceneObject*> open{object};
  while (!open.empty()) {
    const SceneObject* next = open.back();
    open.pop_back();
    if (next == target) return true;
    for (const auto& child : next->getChildren()) open.push_back(child.get());
  }
  return false;
}

// Installs a counter that only moves when the test says so; restores the
// clock of base/clock.h on destruction.
class ManualCounter {
 public:
  explicit ManualCounter(int64_t frequency = 1000) : state_(std::make_shared<State>()) {
    state_->frequency = frequency;
    auto state = state_;
    setFrameCounter({[state] { return state->count; }, [state] { return state->frequency; }});
  }
  ~ManualCounter() { setFrameCounter({}); }
  void advance(int64_t counts) { state_->count += counts; }
  void setFrequency(int64_t frequency) { state_->frequency = frequency; }

 private:
  struct State {
    int64_t count = 1000000;
    int64_t frequency = 1000;
  };
  std::shared_ptr<State> state_;
};

class LogRecorder {
 public:
  LogRecorder() {
    setLogSink([this](const std::string& message) { messages.push_back(message); });
  }
  ~LogRecorder() { setLogSink({}); }
  size_t count(const std::string& message) const {
    size_t n = 0;
    for (const auto& m : messages) n += m == message;
    return n;
  }
  std::vector<std::string> messages;
};

// Opens the protected state of a Scene to the tests.
class TestScene : public Scene {
 public:
  using Scene::allObjects_;
  using Scene::firstFrame_;
  using Scene::frameSeconds_;
  using Scene::fadeState_;
  using Scene::forgetRemovals;
  using Scene::removals_;
  using Scene::renderers_;
  using Scene::sceneSurface_;
  using Scene::usedRenderList_;
};

}  // namespace arbolux::test
