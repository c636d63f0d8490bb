// The panel's lists of the largest items below the shown root: a tab for
// the files and one for the folders, a row an entry (size, share of the
// shown root, name; the full path in its tooltip). The entry under the
// pointer lights its beam up; a click selects it and glides the view to it.
#include <algorithm>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/escape.h"
#include "base/readable_size.h"
#include "base/utf8.h"
#include "tree/largest_items.h"
#include "tree/node_details.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

constexpr uint32_t kTabShownColour = 0xFFFFE066;
constexpr uint32_t kTabOtherColour = 0xFFB4B4B4;
// The tabs end at 8 + 22 = 30, which leaves 6 pixels above the first row.
constexpr int kTabTop = 8, kTabHeight = 22, kRowsTop = 36;

void place(Control* control, int x, int y, int w, int h) {
  if (!control) return;
  control->setLocation(x, y);
  control->setSize(w, h);
}

// "1.9 MiB  25.0 %  c.bin"
std::string entryLine(const FileTree& files, FileTree::Index entry, FileTree::Index root,
                      NameForm form) {
  // The caller picks the form of the name: the rows on the panel pass displayUtf8. Only the name
  // goes through it, not the size or the share.
  const std::string name = inForm(files.name(entry), form);
  return readableSize(files.bytes(entry)) + "  " +
         percentOf(files.bytes(entry), files.bytes(root)) + "  " + name;
}

}  // namespace

// The rows are buttons with consecutive ids from kLargestFirst, and rowNode turns such an id back
// into a list index. Ids and list order must therefore stay in step.
void RevivavoDcene::createLargestControls() {
  Dialog& panel = *controlPanel;
  panel.addButton(kLargestFilesTab, texts::kLargestFilesTab, 0, 0, 0, 0);
  panel.addButton(kLargestFoldersTab, texts::kLargestFoldersTab, 0, 0, 0, 0);
  for (int i = 0; i < kLargestRows; ++i) {
    Control* row = panel.addButton(kLargestFirst + i, "", 0, 0, 0, 0);
    row->setTextColor(kListTextColour);
    // DT_VCENTER without a horizontal flag leaves the text at the left edge, so the sizes of all
    // rows start at the same place.
    row->element(0).textFormat = DT_VCENTER;
    row->setTextLimit(1024);
  }
  showLargestRows();  // none before a tree: the empty scene shows its prompt alone
}

// A column at the right, above the trail's row.
void RevivavoDcene::layoutLargest() {
  if (!controlPanel) return;
  const SurfaceDesc size = layoutSize();
  const float u = static_cast<float>(size.width) * 0.01f;
  const float v = static_cast<float>(size.height) * 0.01f;
  auto px = [](float value) { return static_cast<int>(value); };
  // At a width of 1000 the column starts at 620 and is 360 wide, which leaves 20 pixels at the
  // right.
  const int x = px(62 * u), w = px(36 * u);
  // The rows share 80 % of the height less 80 pixels: at a height of 600 that is 400 pixels for
  // all of them. The lower limit of 12 also covers very low windows, where the difference is zero
  // or negative; the rows then run further down than that share.
  const int rowHeight = std::clamp((px(80 * v) - 80) / kLargestRows, 12, 18);
  Dialog& panel = *controlPanel;
  place(panel.getControl(kLargestFilesTab), x, kTabTop, w / 2 - 3, kTabHeight);
  place(panel.getControl(kLargestFoldersTab), x + w / 2 + 3, kTabTop, w - w / 2 - 3, kTabHeight);
  // Each row is a pixel lower than its step, so neighbours do not touch. layoutActions reads the
  // bottom of the last row placed here.
  for (int i = 0; i < kLargestRows; ++i)
    place(panel.getControl(kLargestFirst + i), x, kRowsTop + i * rowHeight, w, rowHeight - 1);
}

// A load's lists come with its tree; a navigation's are made here.
void RevivavoDcene::refreshLargest() {
  const FileTree::Index root = shownRoot();
  // Emptied first, so that without a shown root no node index of an earlier tree stays behind for
  // rowNode to hand out.
  largest_ = {};
  // Index 0 is the root of the whole tree, for which the load job has already made the lists. Any
  // other folder is searched here, for at most kLargestRows entries.
  if (root == 0) {
    largest_ = tree_->largest;
  } else if (root != FileTree::kNone) {
    largest_ = largestItems(files(), root, kLargestRows);
  }
  showLargestRows();
}

// Both lists are already in largest_, so changing the tab only fills the rows again.
void RevivavoDcene::showLargestFolders(bool folders) {
  largestFolders_ = folders;
  showLargestRows();
}

void RevivavoDcene::showLargestRows() {
  if (!controlPanel) return;
  Dialog& panel = *controlPanel;
  const FileTree::Index root = shownRoot();
  const bool shown = root != FileTree::kNone;
  for (int id : {kLargestFilesTab, kLargestFoldersTab}) {
    if (Control* tab = panel.getControl(id)) {
      tab->setVisible(shown);
      // True when both sides agree: with largestFolders_ false, the files tab compares false with
      // false and gets the colour of the shown tab, and the folders tab gets the other.
      tab->setTextColor((id == kLargestFoldersTab) == largestFolders_ ? kTabShownColour
                                                                      : kTabOtherColour);
    }
  }
  const std::vector<FileTree::Index>& entries =
      largestFolders_ ? largest_.folders : largest_.files;
  for (int i = 0; i < kLargestRows; ++i) {
    Control* row = panel.getControl(kLargestFirst + i);
    if (!row) continue;
    // Rows past the end of the list are hidden and also lose their text and tooltip, so no old
    // path lingers. The tests of used below also keep entries[i] within its range.
    const bool used = shown && static_cast<size_t>(i) < entries.size();
    row->setVisible(used);
    row->setTextUtf8(used ? entryLine(files(), entries[i], root, displayUtf8) : "");
    row->setTooltip(used ? displayUtf8(fullPathOf(entries[i])) : "");
  }
}

// Maps a control id to its node in the list on show; kLargestFirst + 2 gives entries[2]. Ids of
// other controls, unused rows and a missing tree give kNone, so callers can pass any id.
FileTree::Index RevivavoDcene::rowNode(int id) const {
  if (id < kLargestFirst || id >= kLargestEnd || !hasTree()) return FileTree::kNone;
  const std::vector<FileTree::Index>& entries =
      largestFolders_ ? largest_.folders : largest_.files;
  const size_t index = static_cast<size_t>(id - kLargestFirst);
  return index < entries.size() ? entries[index] : FileTree::kNone;
}

// Returns whether the id belonged to the lists. onGuiEvent asks here last, after its own cases and
// onNavigationEvent.
bool RevivavoDcene::onLargestEvent(int id) {
  if (id == kLargestFilesTab || id == kLargestFoldersTab) {
    showLargestFolders(id == kLargestFoldersTab);
    return true;
  }
  const FileTree::Index entry = rowNode(id);
  if (entry == FileTree::kNone) return false;
  select(entry);
  return true;
}

void RevivavoDcene::followHoveredEntry() {
  FileTree::Index hovered = FileTree::kNone;
  // While the help or the failure box is open, the rows count as not hovered, so a highlight goes
  // out.
  if (controlPanel && controlPanel->visible() && !help_.visible() && !failureBox_.visible()) {
    // controlAt gets the pointer relative to the panel, hence the subtraction of the panel's
    // position.
    const Control* control =
        controlPanel->controlAt(mouseX_ - controlPanel->x(), mouseY_ - controlPanel->y());
    if (control) hovered = rowNode(control->id());
  }
  // The beams and the details are touched only on a change. Leaving the rows is such a change too:
  // hovered becomes kNone.
  if (hovered == highlighted_) return;
  highlighted_ = hovered;
  lightHighlighted();
  showNodeInfo(infoNode());
}

// Writes out both lists, whichever tab is shown. The paths are built from the shown root with an
// empty prefix, where fullPathOf starts at node 0 with loadedPath_.
std::string RevivavoDcene::largestText() const {
  const FileTree::Index top = shownRoot();
  if (top == FileTree::kNone) return {};
  std::string text;
  for (const bool folders : {false, true}) {
    text += folders ? texts::kLargestFoldersTab : texts::kLargestFilesTab;
    text += ":\n";
    const FileTree& t = files();
    for (const FileTree::Index entry : folders ? largest_.folders : largest_.files) {
      // A file name can hold a line break, so the path passes through escapeControls before it
      // joins a one-line entry.
      text += "  " + readableSize(t.bytes(entry)) + "  " + percentOf(t.bytes(entry), t.bytes(top)) +
              "  " + escapeControls(displayUtf8(nodeFullPath(t, entry, top, ""))) + "\n";
    }
  }
  return text;
}

}  // namespace arbolux
