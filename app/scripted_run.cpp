// The scripted switches of a run, acting on the beam-tree scene through the
// same paths as the user: the chooser's load, the panel's button and boxes.
#include "app/scripted_run.h"

#include <cstdio>
#include <numbers>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/command_line.h"
#include "base/escape.h"
#include "base/utf8.h"
#include "engine/scene_host.h"
#include "platform/window/framework.h"
#include "tree/node_details.h"
#include "tree/node_info.h"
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
  } else if (id == kColourByTypeBox) {
    scene.setColourByType(true);
  } else {
    scene.setFog(true);
  }
}

// A name as the panel shows it (any bytes as UTF-8), its controls escaped.
std::string terminalName(std::string_view name) { return escapeControls(displayUtf8(name)); }

void pressButton(RevivavoDcene& scene, int id) {
  Dialog* panel = scene.getControlPanel();
  Control* button = panel ? panel->getControl(id, ControlKind::Button) : nullptr;
  scene.onGuiEvent(EVENT_BUTTON_CLICKED, id, button, nullptr);
}

}  // namespace

bool runFirstFrameScript(RevivavoDcene& scene, SceneHost& application) {
  (void)application;
  const Options& opts = options();
  if (!opts.directory.empty()) {
    scene.openDirectory(opts.directory);
    return true;
  }
  runAfterLoadScript(scene, LoadResult::none);
  return false;
}

void runAfterLoadScript(RevivavoDcene& scene, LoadResult result) {
  const Options& opts = options();
  // A snapshot of a failed load would show nothing asked for: the run ends
  // with status 1, the failure box's texts on stderr, and the target stays
  // as it was.
  if (result == LoadResult::failed && !opts.snapshot.empty()) {
    const std::string why = escapeControls(scene.failureBox().texts(), LineBreaks::Keep);
    std::fwrite(why.data(), 1, why.size(), stderr);
    abandonRun(1);
    return;
  }
  if (opts.enter && scene.hasTree() && !scene.enterPath(*opts.enter)) {
    std::fprintf(stderr, "arbolux: there is no folder %s in %s\n",
                 escapeControls(*opts.enter).c_str(), escapeControls(opts.directory).c_str());
    if (!opts.snapshot.empty()) {  // the picture asked for cannot be made
      abandonRun(1);
      return;
    }
  }
  // Nor is a picture with beams missing the one asked for: the scene said on
  // stderr which could not be made.
  if (scene.hasTree() && scene.beamsNotMade.count > 0 && !opts.snapshot.empty()) {
    abandonRun(1);
    return;
  }
  if (opts.view2d) pressButton(scene, kTwoDViewButton);
  if (opts.ortho) checkBox(scene, kOrthoBox);
  if (opts.fog) checkBox(scene, kFogBox);
  if (opts.colourByType) checkBox(scene, kColourByTypeBox);
  if (opts.search) {
    scene.openSearch();
    scene.setSearchText(*opts.search);
  }
  if (opts.select && scene.hasTree() && !scene.selectPath(*opts.select)) {
    std::fprintf(stderr, "arbolux: there is no file or folder %s in the folder shown\n",
                 escapeControls(*opts.select).c_str());
    if (!opts.snapshot.empty()) {
      abandonRun(1);
      return;
    }
  }
  if (opts.fit) scene.fitView();  // last: it fits the view the switches before chose
}

void applyDrawingSwitches(const Options& opts, RevivavoDcene& scene) {
  if (opts.fullDetail) {
    scene.keepsPicture = false;
    scene.judgesDetail = false;
  }
  if (opts.turnDegrees)
    scene.turnPerFrame = static_cast<float>(*opts.turnDegrees * std::numbers::pi / 180.0);
}

bool printSnapshotTexts(RevivavoDcene& scene) {
  std::string header, body, details;
  if (scene.hasTree()) {
    // What the panel shows of the picked node, made again with the names
    // safe for a terminal (the texts' own line breaks stay).
    const FileTree& files = scene.files();
    const FileTree::Index node = scene.infoNode();
    const NodeInfoTexts texts = nodeInfoTexts(files, node, 0, terminalName);
    header = texts.header;
    body = texts.body;
    details = nodeDetailsText(files, node, 0, scene.loadedPath(), terminalName);
  } else {
    Dialog* panel = scene.getControlPanel();
    Control* shownHeader = panel ? panel->getControl(kHeaderText, ControlKind::Static) : nullptr;
    Control* shownBody = panel ? panel->getControl(kBodyText, ControlKind::Static) : nullptr;
    if (shownHeader) header = escapeControls(shownHeader->textUtf8(), LineBreaks::Keep);
    if (shownBody) body = escapeControls(shownBody->textUtf8(), LineBreaks::Keep);
  }
  std::string text = header + "\n" + body + "\n";
  if (!details.empty()) text += details + "\n";
  text += scene.largestText();
  text += scene.legendText();
  if (scene.searchOpen()) text += escapeControls(scene.searchLine()) + "\n";
  if (scene.failureBox().visible())
    text += escapeControls(scene.failureBox().texts(), LineBreaks::Keep);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace arbolux
