// The scripted switches of a run, acting on the beam-tree scene through the
// same paths as the user: the chooser's load, the panel's button and boxes.
#include "app/scripted_run.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/revivavod_cene.h"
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
  } else if (id == 5) {  // no panel: the command alone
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
  if (opts.view2d) pressButton(scene, 1);
  if (opts.ortho) checkBox(scene, 5);
  if (opts.fog) checkBox(scene, 6);
}

void printSnapshotTexts(RevivavoDcene& scene) {
  Dialog* panel = scene.getControlPanel();
  Control* header = panel ? panel->getControl(3, ControlKind::Static) : nullptr;
  Control* body = panel ? panel->getControl(4, ControlKind::Static) : nullptr;
  const std::string text = (header ? header->textUtf8() : std::string()) + "\n" +
                           (body ? body->textUtf8() : std::string()) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace arbolux
