#pragma once
// The beam-tree scene bound to a stand-in application, with its panel.
#include <gtest/gtest.h>

#include <memory>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "load/load_job.h"
#include "render/null_device.h"
#include "tests/support/tree_builder.h"
#include "tests/support/scene_host_fake.h"
#include "ui/dialog.h"

namespace arbolux::test {

// A scene bound to a host, with the panel's controls created and wired to
// onGuiEvent as the application wires them; without a device unless asked
// (the host then hands the scene a NullDevice of 800 x 600).
struct SceneRig {
  explicit SceneRig(int w = 800, int h = 600, bool withDevice = false)
      : nullDevice(withDevice ? std::make_unique<NullDevice>(800, 600) : nullptr),
        host(w, h, nullDevice.get()) {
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
  // A left click near the control's top-left corner, through the panel.
  void click(int id) {
    Control* c = control(id);
    Message m;
    m.button = Message::Left;
    m.x = c->x() + 2;
    m.y = c->y() + 2;
    m.type = Message::Type::MouseDown;
    panel.msgProc(m);
    m.type = Message::Type::MouseUp;
    panel.msgProc(m);
  }
  NullDevice* device() { return nullDevice.get(); }
  // Shows the entries as a load shows them: laid out and built. The root's entry.
  FileTree::Index show(const fixtures::Entry& root) {
    const ScanRecord record = fixtures::scanOf(root);
    LoadJob job([&record](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
      ScanPlayer(sink).play(record);
      return true;
    });
    job.start(root.name);
    scene.takeTree(job.takeTree());
    return scene.hasTree() ? 0 : FileTree::kNone;
  }
  // The first entry of that name shown (kNone: none).
  FileTree::Index shownNode(const std::string& name) const {
    return fixtures::findEntry(scene.files(), name);
  }

  std::unique_ptr<NullDevice> nullDevice;
  FakeHost host;
  Dialog panel;
  RevivavoDcene scene;
};

}  // namespace arbolux::test
