// Going into folders of the loaded tree and back, the input of the view that
// the panel did not take (double-click, Enter, Home, the wheel, F1 and ?,
// Escape), the help, Rescan, and what follows a new tree: the loaded
// folder's path, the window title, where the chooser opens.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/beams_not_made.h"
#include "app/escape_order.h"
#include "app/texts.h"
#include "base/utf8.h"
#include "beamtree/shown_beams.h"
#include "tree/folder_by_path.h"
#include "engine/camera.h"
#include "platform/window/window_title.h"
#include "tree/node_details.h"
#include "tree/scan_file_reader.h"
#include "ui/dialog.h"
#include "ui/folder_chooser_state.h"

namespace arbolux {

namespace {

// The start view of a tree, as init gives it.
constexpr float kStartDistance = 30.0f;
// Angles are in radians: this is -60 degrees, and the pitch below is 20 degrees.
constexpr float kStartYaw = -1.0471976f;
constexpr float kStartPitch = 0.34906587f;

// With a null buffer realpath allocates the result, which the unique_ptr frees. When the path
// can't be resolved, for example because it no longer exists, it comes back unchanged.
std::string realPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

// False means that there is no tree or that navigation_ refused the folder; nothing has been
// rebuilt then. viewMessage returns this result, so a refused double-click or Enter is not used
// up.
bool RevivavoDcene::enterFolder(FileTree::Index folder) {
  if (!tree_ || !navigation_.show(folder)) return false;
  shownRootChanged();
  return true;
}

bool RevivavoDcene::enterPath(const std::string& path) {
  const FileTree::Index folder = tree_ ? findFolder(files(), 0, path) : FileTree::kNone;
  if (folder == FileTree::kNone) return false;
  // A folder that is already shown counts as success, without building its beams again.
  return folder == shownRoot() || enterFolder(folder);
}

bool RevivavoDcene::goBack() {
  if (!tree_ || !navigation_.back()) return false;
  shownRootChanged();
  return true;
}

// The new root is seen as a load would show it; what was picked is gone.
void RevivavoDcene::shownRootChanged() {
  // navigation_ has already moved when this runs, so it and shownRoot() speak of the new root.
  beamsNotMade = navigation_.beamsNotMade();
  tellBeamsNotMade();
  tree_->beams = {};  // the old beams go before the new ones are made
  tree_->picks = {};
  tree_->beams =
      makeShownBeams(tree_->files, shownRoot(), tree_->arrival, beamDrawer_.materials());
  buildPicks(*tree_);
  // Comes after the beams are in tree_, because it passes their addresses on to beamObject_ and
  // beamDrawer_. It also clears selectedNode, which belonged to the old view.
  showBeams();
  showNodeInfo(FileTree::kNone);
  view.targetDistance = kStartDistance;
  view.targetYaw = kStartYaw;
  view.targetPitch = kStartPitch;
  view.targetLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (!perspective) setOrthoSize(25.0f);
  orthoSize = 25.0f;
  layoutNavigation();
  shownTreeRenewed();
}

// Closes one thing a press: the state is gathered first and escapeCloses picks a single case.
// False lets msgProc offer the key to the others. The failure box is not listed because msgProc
// asks it earlier.
bool RevivavoDcene::escapeInnermost() {
  OpenNow open;
  open.help = help_.visible();
  open.load = loadRunning();
  open.search = searchOpen_;
  open.selection = selection_ != FileTree::kNone;
  switch (escapeCloses(open)) {
    case EscapeCloses::help: help_.hide(); return true;
    case EscapeCloses::load: cancelLoad(); return true;
    case EscapeCloses::search: closeSearch(); return true;
    case EscapeCloses::selection: select(FileTree::kNone); return true;
    case EscapeCloses::nothing: break;
  }
  return false;
}

void RevivavoDcene::showHelp() {
  const SurfaceDesc size = layoutSize();
  if (controlPanel) controlPanel->clearFocus();
  help_.show(size.width, size.height);
}

// True means the message is used up. Double-click and Enter both act on selectedNode.
bool RevivavoDcene::viewMessage(const Message& m) {
  switch (m.type) {
    case Message::Type::MouseDown:
      return m.button == Message::Left && m.clicks == 2 && enterFolder(selectedNode);
    case Message::Type::MouseWheel:
      if (m.wheelDelta == 0) return false;
      zoomByWheel(m.wheelDelta);
      return true;
    case Message::Type::Text:
      // The help key is tested both as typed text and as a key press, since F1 types no character
      // while the question mark depends on the keyboard layout.
      if (!isHelpKey(m)) return false;
      showHelp();
      return true;
    case Message::Type::KeyDown:
      if (m.alt) return false;  // Alt+Enter belongs to the window
      if (isHelpKey(m)) {
        showHelp();
        return true;
      }
      if (m.virtualKey == VK_RETURN) return enterFolder(selectedNode);
      if (m.virtualKey == VK_HOME) {
        fitView();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void RevivavoDcene::rescan() {
  // A copy, because openDirectory resets the scene and startLoad assigns loadSource_ anew.
  const std::string source = loadSource_;
  if (source.empty()) return;
  // No tree is left after a failed or cancelled load, so the same source is tried again.
  if (!tree_) {
    openDirectory(source);
  } else if (isScanFile(source)) {
    // Read before openDirectory, which resets navigation_ through treeReplaced.
    const std::string shown = navigation_.shownPath();
    openDirectory(source);
    // Set after openDirectory, because startLoad clears it. takeTreeNow enters the path later,
    // when the tree has arrived.
    enterAfterLoad_ = shown;  // once the load has placed its tree
  } else {
    // Only the shown folder is read again, and it becomes the new source: after loading /data and
    // entering /data/a, the new tree has /data/a as its root.
    openDirectory(fullPathOf(shownRoot()));
  }
}

// A scan file leads to the folder that holds it, a directory to itself. realPath comes first, so
// that a relative source such as "." also has a real parent.
std::string RevivavoDcene::chooserStartFolder() const {
  if (loadSource_.empty()) return {};
  if (isScanFile(loadSource_)) return FolderChooserState::parentOf(realPath(loadSource_));
  return realPath(loadSource_);
}

std::string RevivavoDcene::detailsText(FileTree::Index entry) const {
  return nodeDetailsText(files(), entry, hasTree() ? 0 : FileTree::kNone, loadedPath_);
}

// Counts from node 0 and not from the shown root, so the path stays complete after entering a
// folder.
std::string RevivavoDcene::fullPathOf(FileTree::Index entry) const {
  return nodeFullPath(files(), entry, hasTree() ? 0 : FileTree::kNone, loadedPath_);
}

void RevivavoDcene::tellBeamsNotMade() const {
  if (!tree_ || beamsNotMade.count == 0) return;
  const std::string text = beamsNotMadeText(beamsNotMade, files(), loadSource_);
  // Written by length and not as a format string, so a percent sign in a file name does no harm.
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void RevivavoDcene::forgetTree() {
  navigation_.reset(nullptr);
  trailShown_.clear();
  loadedPath_.clear();
  beamsNotMade = {};
}

// Runs twice in a load: openDirectory calls it with no tree, which empties the path and leaves the
// plain window title, and takeTreeNow calls it once the new tree is in place.
void RevivavoDcene::treeReplaced() {
  navigation_.reset(tree_ ? &tree_->files : nullptr);
  loadedPath_ = tree_ && !loadSource_.empty() ? loadedFolderPath(loadSource_) : std::string();
  setWindowTitle(loadedPath_.empty()
                     ? std::string(texts::kWindowTitle)
                     : displayUtf8(loadedPath_) + texts::kTitleSeparator + texts::kWindowTitle);
  layoutNavigation();
  shownTreeRenewed();
}

}  // namespace arbolux
