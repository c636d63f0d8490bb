// The actions on a node: "Open folder" and "Copy path", two buttons below
// the lists with a line that says what they did.
#include <algorithm>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/log.h"
#include "base/utf8.h"
#include "platform/window/clipboard.h"
#include "platform/window/file_manager.h"
#include "tree/node_details.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

// Each value is the ASCII code of the capital letter. KEY_O is a button hotkey; KEY_C is only
// compared in actionMessage, together with Ctrl.
enum : uint32_t { KEY_O = 0x4F, KEY_C = 0x43 };

void place(Control* control, int x, int y, int w, int h) {
  if (!control) return;
  control->setLocation(x, y);
  control->setSize(w, h);
}

}  // namespace

// Needs controlPanel, which createControls has checked. Everything starts at zero size;
// layoutActions gives the places and sizes.
void RevivavoDcene::createActionControls() {
  Dialog& panel = *controlPanel;
  Control* open = panel.addButton(kOpenFolderButton, texts::kOpenFolderButton, 0, 0, 0, 0, KEY_O);
  // The opener is looked up once, for this tooltip. openFolder does not rely on the result and
  // reports a missing opener by itself.
  open->setTooltip(fileManagerOpenerFound() ? "Key: O" : std::string("Key: O (") + texts::kNoOpener + ")");
  // No hotkey is passed, since the plain letter C belongs to the "Ortho" box; Ctrl+C reaches
  // copyPath through actionMessage.
  Control* copy = panel.addButton(kCopyPathButton, texts::kCopyPathButton, 0, 0, 0, 0);
  copy->setTooltip("Key: Ctrl+C");
  for (Control* button : {open, copy}) button->setTextColor(kListTextColour);
  Control* status = panel.addStatic(kActionText, "", 0, 0, 0, 0);
  status->setTextColor(kNoteColour);
  status->element(0).textFormat = DT_WORDBREAK;
  status->setTextLimit(4096);
}

// Below the lists of the largest items, in their column.
void RevivavoDcene::layoutActions() {
  if (!controlPanel) return;
  Dialog& panel = *controlPanel;
  // The last row is the anchor even when it is hidden, so layoutLargest has to place the rows
  // before this runs, as layoutControls does.
  const Control* last = panel.getControl(kLargestEnd - 1);
  const Control* first = panel.getControl(kLargestFirst);
  if (!last || !first) return;
  const int x = first->x(), w = first->width();
  const int y = last->y() + last->height() + 5;
  place(panel.getControl(kOpenFolderButton), x, y, w / 2 - 3, 24);
  // Taking w - w / 2 instead of w / 2 gives the odd pixel to this button. With w = 361 the first
  // covers 0 to 177, the gap is 6, and this one runs from 183 to 361.
  place(panel.getControl(kCopyPathButton), x + w / 2 + 3, y, w - w / 2 - 3, 24);
  place(panel.getControl(kActionText), x, y + 28, w, 40);
  const bool shown = hasTree();
  for (int id : {kOpenFolderButton, kCopyPathButton, kActionText})
    if (Control* control = panel.getControl(id)) control->setVisible(shown);
}

void RevivavoDcene::showActionStatus(const std::string& status) {
  // Stored before the panel check, so the status is kept even when there is no panel to show it.
  actionStatus_ = status;
  if (!controlPanel) return;
  if (Control* text = controlPanel->getControl(kActionText)) text->setTextUtf8(displayUtf8(status));
}

void RevivavoDcene::openFolder() {
  const FileTree::Index node = actionNode();
  if (node == FileTree::kNone) return showActionStatus(texts::kNothingToActOn);
  const FileTree& t = files();
  // A file opens the folder that holds it and a folder opens itself. A file without a parent,
  // being the root of the tree, is passed on as it is.
  const FileTree::Index folder =
      t.isFile(node) && t.parent(node) != FileTree::kNone ? t.parent(node) : node;
  const std::string path = fullPathOf(folder);
  std::string why;
  switch (openInFileManager(path, &why)) {
    case OpenOutcome::opened: return showActionStatus(texts::kOpened + path);
    case OpenOutcome::noOpener: return showActionStatus(texts::kNoOpener);
    case OpenOutcome::failed: return showActionStatus(texts::kOpenFailed + why);
  }
}

void RevivavoDcene::copyPath() {
  const FileTree::Index node = actionNode();
  if (node == FileTree::kNone) return showActionStatus(texts::kNothingToActOn);
  // The clipboard gets the display form of the path, while openFolder hands over the path
  // unconverted because it has to name the real folder.
  const std::string path = displayUtf8(fullPathOf(node));
  std::string why;
  if (copyToClipboard(path, &why)) {
    log(texts::kCopied + path);
    showActionStatus(texts::kCopied + path);
  } else {
    showActionStatus(texts::kCopyFailed + why);
  }
}

// True means the message is used up. msgProc asks here after the failure box, Escape and the help,
// and before the search field.
bool RevivavoDcene::actionMessage(const Message& m) {
  if (m.type != Message::Type::KeyDown || !m.ctrl || m.alt || m.virtualKey != KEY_C) return false;
  // Without a tree nothing is copied and the status stays as it was, yet the key is still used up.
  if (hasTree()) copyPath();
  return true;  // never the "Ortho" key
}

}  // namespace arbolux
