// The scripted switches of a run, acting on the beam-tree scene through the
// same paths as the user: the chooser's load, the panel's button and boxes.
#include "app/scripted_run.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "engine/scene_host.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

// Sets the check box and reports the change as the panel would.
void checkBox(RevivavoDcene& scene, int id) {
  Dialog* panel = scene.getControlPanel();
  Control* box = panel ? panel->getControl(id, ControlKind::CheckBox) : nullptr;
  if (box) {
    box->setChecked(true);
    scene.onGuiEvent(EVENT_CHECKBOX_CHANGED, id, box, nullptr);
  } else if (id == kOrthoBox) {  // no panel: the command alone
    scene.setOrtho(true);
  } else {
    scene.setFog(true);
  }
}

void pressButton(RevivavoDcene& scene, int id) {
  Dialog* panel = scene.getControlPanel();
  Control* button = panel ? panel->getControl(id, ControlKind::Button) : nullptr;
  scene.onGuiEvent(EVENT_BUTTON_CLICKED, id, button, nullptr);
}

}  // namespace

void runFirstFrameScript(RevivavoDcene& scene, SceneHost& application) {
  (void)application;
  const Options& opts = options();
  if (!opts.directory.empty()) scene.openDirectory(opts.directory);
  if (opts.view2d) pressButton(scene, kTwoDViewButton);
  if (opts.ortho) checkBox(scene, kOrthoBox);
  if (opts.fog) checkBox(scene, kFogBox);
}

void printSnapshotTexts(RevivavoDcene& scene) {
  Dialog* panel = scene.getControlPanel();
  Control* header = panel ? panel->getControl(kHeaderText, ControlKind::Static) : nullptr;
  Control* body = panel ? panel->getControl(kBodyText, ControlKind::Static) : nullptr;
  std::string text = (header ? header->textUtf8() : std::string()) + "\n" +
                     (body ? body->textUtf8() : std::string()) + "\n";
  if (scene.failureBox().visible()) text += scene.failureBox().texts();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace arbolux
