#pragma once
// Shared pieces of the beam-tree scene tests: an application stand-in, a scene
// with its panel, and hand-built beams with known geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "render/null_device.h"
#include "tree/tree_node.h"
#include "ui/dialog.h"

namespace arbolux::test {

constexpr float kPi = 3.14159265f;

class FakeHost : public SceneHost {
 public:
  FakeHost(int w = 800, int h = 600) : width(w), height(h) {}
  int getWidth() const override { return width; }
  int getHeight() const override { return height; }
  void log(std::string message) override { logs.push_back(std::move(message)); }
  int width, height;
  std::vector<std::string> logs;
};

// Makes a NullDevice the current device for as long as it lives (or none).
struct DeviceSlot {
  explicit DeviceSlot(bool withDevice) {
    if (withDevice) device = std::make_unique<NullDevice>(800, 600);
    setCurrentDevice(device.get());
  }
  ~DeviceSlot() { setCurrentDevice(nullptr); }
  std::unique_ptr<NullDevice> device;
};

// A scene bound to a host, with the panel's controls created and wired to
// onGuiEvent as the application wires them; without a device unless asked.
struct SceneRig {
  explicit SceneRig(int w = 800, int h = 600, bool withDevice = false)
      : slot(withDevice), host(w, h) {
    scene.setControlPanel(&panel);
    scene.createControls();
    panel.setCallback(
        [this](uint32_t event, int id, Control* control, void* user) {
          scene.onGuiEvent(event, id, control, user);
        },
        nullptr);
    scene.init(&host);
  }
  Control* control(int id) { return panel.getControl(id); }
  NullDevice* device() { return slot.device.get(); }

  DeviceSlot slot;
  FakeHost host;
  Dialog panel;
  RevivavoDcene scene;
};

// A beam node: centre at position, axis along its local z turned by rotation
// (x pitch, y yaw, z roll), a small sane world box unless changed.
inline std::shared_ptr<TreeNode> makeBeam(Vector4 position, float radius, float length,
                                          Vector4 rotation = {0, 0, 0}) {
  auto node = std::make_shared<TreeNode>();
  node->setPosition(position);
  node->setRotation(rotation);
  node->beamRadius = radius;
  node->beamLength = length;
  return node;
}

// World matrices for a hand-built tree, then boxes of diagonal about 3.5 around each centre.
inline void placeTree(TreeNode& root) {
  Matrix4 identity;
  root.updateWorldMatrix(&identity);
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    Vector4 c = object->getWorldPosition();
    object->worldBoxMin = c - Vector4(1, 1, 1);
    object->worldBoxMax = c + Vector4(1, 1, 1);
    for (const auto& child : object->getChildren()) stack.push_back(child.get());
  }
}

// Yaw that turns the local z axis onto the world x axis.
inline Vector4 alongX() { return {0.0f, kPi / 2, 0.0f}; }

}  // namespace arbolux::test
