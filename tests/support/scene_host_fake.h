#pragma once
// An application stand-in for scenes: a size the test may change, the
// messages logged through it, and the device it hands a scene at init (none
// unless given).
#include <string>
#include <vector>

#include "engine/scene_host.h"

namespace arbolux::test {

class FakeHost : public SceneHost {
 public:
  explicit FakeHost(int width = 640, int height = 480, Device* device = nullptr)
      : width(width), height(height), device(device) {}
  int getWidth() const override { return width; }
  int getHeight() const override { return height; }
  void log(std::string message) override { logs.push_back(std::move(message)); }
  Device* getDevice() const override { return device; }
  int width, height;
  Device* device;
  std::vector<std::string> logs;
};

}  // namespace arbolux::test
