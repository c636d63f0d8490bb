#pragma once
// An application stand-in for scenes: a size the test may change, and the
// messages logged through it.
#include <string>
#include <vector>

#include "engine/scene_host.h"

namespace arbolux::test {

class FakeHost : public SceneHost {
 public:
  explicit FakeHost(int width = 640, int height = 480) : width(width), height(height) {}
  int getWidth() const override { return width; }
  int getHeight() const override { return height; }
  void log(std::string message) override { logs.push_back(std::move(message)); }
  int width, height;
  std::vector<std::string> logs;
};

}  // namespace arbolux::test
