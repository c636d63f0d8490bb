// The node chosen (from the lists, by --select, by a search step) with its
// marked box, and the looks of the beams: every change of a beam's material
// goes through recolourBeams and ends in beamColoursChanged.
// The beam of the entry under the pointer is lit over the picture instead
// (lightHighlighted), so hovering the lists draws no other beam.
#include <vector>

#include "app/beam_tree_scene.h"
#include "beamtree/shown_root.h"
#include "nodes/tree_sizes.h"

namespace arbolux {

namespace {

// The file or folder at path below root (names separated by '/').
TreeNode* findEntry(TreeNode& root, std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const bool top = slash == std::string_view::npos;
  TreeNode* folder = top ? &root : findFolder(root, path.substr(0, slash));
  const std::string_view name = top ? path : path.substr(slash + 1);
  if (!folder) return nullptr;
  if (name.empty() || name == ".") return folder;
  for (size_t i = 0; i < folder->getChildren().size(); ++i)
    if (childNode(*folder, i)->name == name) return childNode(*folder, i);
  return nullptr;
}

}  // namespace

void RevivavoDcene::select(TreeNode* node) {
  selection_ = node;
  markedFor_ = nullptr;
  if (node) {
    updateWorldMatrices();  // a tree just gone into has not been placed in a frame yet
    view.targetLookAt = node->getWorldPosition();
  }
  updateMarkedBox();
  showNodeInfo(infoNode());
}

bool RevivavoDcene::selectPath(const std::string& path) {
  TreeNode* root = shownRoot();
  TreeNode* node = root ? findEntry(*root, path) : nullptr;
  if (!node) return false;
  select(node);
  return true;
}

// A file: its beam's box; a folder: the box around every drawn beam of it.
void RevivavoDcene::updateMarkedBox() {
  if (!selection_) {
    clearMarkedBox();
    markedFor_ = nullptr;
    return;
  }
  if (markedFor_ == selection_ && markedVersion_ == changeVersion()) return;
  markedFor_ = selection_;
  markedVersion_ = changeVersion();
  Vector4 lo, hi;
  bool shown = false;
  if (selection_->isFrozen()) {
    // not shown: it lies outside the root shown
  } else if (selection_->isFile) {
    shown = selection_->isMeshReady();
    lo = selection_->getWorldBoxMin();
    hi = selection_->getWorldBoxMax();
  } else {
    shown = drawnWorldBox(*selection_, &lo, &hi);
  }
  if (shown) {
    setMarkedBox(lo, hi);
  } else {
    clearMarkedBox();
  }
}

BeamLook RevivavoDcene::beamLookOf(const TreeNode& node) const {
  BeamLook look;
  look.byType = colourByType_;
  if (searchShown()) {
    look.matched = search_.matches(node);
    look.faded = !look.matched;
  }
  return look;
}

void RevivavoDcene::recolourBeams() {
  TreeNode* root = shownRoot();
  const bool plain = !colourByType_ && !searchShown();
  if (!root || (plain && coloursPlain_)) return;
  applyBeamLooks(*root, [this](const TreeNode& node) { return beamLookOf(node); });
  coloursPlain_ = plain;
  beamColoursChanged();
  lightHighlighted();
}

// A folder's beam is its cylinder and the segments of its files (the first
// of its children); each is lit in its look, glowing.
void RevivavoDcene::lightHighlighted() {
  std::vector<LitBeam> lit;
  const auto light = [&](TreeNode* node) {
    if (node->materialCount() == 0) return;  // no beam built
    BeamLook look = beamLookOf(*node);
    look.highlighted = true;
    lit.push_back({node, beamLookMaterial(*node, look)});
  };
  if (TreeNode* node = highlighted_) {
    light(node);
    for (size_t i = 0; !node->isFile && i < node->getChildren().size(); ++i) {
      TreeNode* child = childNode(*node, i);
      if (!child->isFile) break;
      light(child);
    }
  }
  setLitBeams(std::move(lit));
}

void RevivavoDcene::shownTreeRenewed() {
  highlighted_ = nullptr;
  setLitBeams({});
  selection_ = nullptr;
  markedFor_ = nullptr;
  clearMarkedBox();
  coloursPlain_ = true;  // as the build or the navigation left them
  refreshLargest();
  layoutActions();
  showActionStatus("");
  kindShares_.clear();
  showLegend();
  search_.find(entries_, searchOpen_ ? shownRoot() : nullptr, searchText_);
  showSearchLine();
  recolourBeams();
}

}  // namespace arbolux
