// The node chosen (from the lists, by --select, by a search step) with its
// marked box, and the looks of the beams: every change of a beam's material
// goes through recolourBeams and ends in beamColoursChanged.
// The beam of the entry under the pointer is lit over the picture instead
// (lightHighlighted), so hovering the lists draws no other beam.
#include <vector>

#include "app/beam_tree_scene.h"
#include "beamtree/beam_materials.h"
#include "beamtree/shown_beams.h"
#include "render/beam_instance.h"
#include "tree/folder_by_path.h"

namespace arbolux {

namespace {

using Index = FileTree::Index;

// The file or folder at path below root (names separated by '/').
Index findEntry(const FileTree& tree, Index root, std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const bool top = slash == std::string_view::npos;
  const Index folder = top ? root : findFolder(tree, root, path.substr(0, slash));
  const std::string_view name = top ? path : path.substr(slash + 1);
  if (folder == FileTree::kNone) return FileTree::kNone;
  if (name.empty() || name == ".") return folder;
  for (Index i = folder + 1; i < tree.end(folder); i = tree.isFile(i) ? i + 1 : tree.end(i))
    if (tree.name(i) == name) return i;
  return FileTree::kNone;
}

}  // namespace

void RevivavoDcene::select(Index entry) {
  selection_ = entry;
  markedFor_ = FileTree::kNone;
  Vector4 at;
  if (entry != FileTree::kNone && entryPosition(entry, &at)) view.targetLookAt = at;
  updateMarkedBox();
  showNodeInfo(infoNode());
}

bool RevivavoDcene::selectPath(const std::string& path) {
  const Index root = shownRoot();
  const Index entry = root == FileTree::kNone ? root : findEntry(files(), root, path);
  if (entry == FileTree::kNone) return false;
  select(entry);
  return true;
}

// A file: its beam's box; a folder: the box around every drawn beam of it.
void RevivavoDcene::updateMarkedBox() {
  const ShownBeams* beams = shownBeams();
  if (selection_ == FileTree::kNone || !beams) {
    clearMarkedBox();
    markedFor_ = FileTree::kNone;
    return;
  }
  if (markedFor_ == selection_ && markedBeams_ == beamsShown_) return;
  markedFor_ = selection_;
  markedBeams_ = beamsShown_;
  Vector4 lo, hi;
  const bool shown = files().isFile(selection_)
                         ? beamWorldBox(*beams, files(), selection_, &lo, &hi)
                         : drawnWorldBox(*beams, files(), selection_, &lo, &hi);
  if (shown) {
    setMarkedBox(lo, hi);
  } else {
    clearMarkedBox();
  }
}

BeamLook RevivavoDcene::beamLookOf(Index entry) const {
  BeamLook look;
  look.byType = colourByType_;
  if (searchShown()) {
    look.matched = search_.matches(entry);
    look.faded = !look.matched;
  }
  return look;
}

Material RevivavoDcene::lookMaterial(Index entry, const BeamLook& look) const {
  const FileTree& t = files();
  return beamLookMaterial(t.beamColour(entry), look, t.isFile(entry), t.name(entry),
                          t.executable(entry));
}

void RevivavoDcene::recolourBeams() {
  const bool plain = !colourByType_ && !searchShown();
  if (!tree_ || (plain && coloursPlain_)) return;
  ShownBeams& beams = tree_->beams;
  const BeamMaterials& materials = beamDrawer_.materials();
  InstanceLook look;
  for (uint32_t b = 0; b < beams.entryOfBeam.size(); ++b) {
    const Index entry = beams.entryOfBeam[b];
    if (lookOfMaterial(lookMaterial(entry, beamLookOf(entry)), materials, &look))
      beams.list.setLook(b, look);
  }
  beams.list.lookChanged();
  coloursPlain_ = plain;
  beamColoursChanged();
  lightHighlighted();
}

// A folder's beam is its cylinder and the segments of its files (the first
// entries after it); each is lit in its look, glowing.
void RevivavoDcene::lightHighlighted() {
  std::vector<LitBeam> lit;
  const ShownBeams* beams = shownBeams();
  const auto light = [&](Index entry) {
    const uint32_t b = beams->beamOf(entry);
    if (b == ShownBeams::kNoBeam) return;  // no beam drawn
    BeamLook look = beamLookOf(entry);
    look.highlighted = true;
    LitBeam beam;
    const FileTree& t = files();
    beam.world = shownBeamWorld(*beams, t, entry);
    beam.cylinder = {t.beamRadius(entry), t.beamRadius(entry), t.beamLength(entry), kBeamSlices,
                     kBeamStacks};
    beam.material = lookMaterial(entry, look);
    beamWorldBox(*beams, files(), entry, &beam.boxLo, &beam.boxHi);
    lit.push_back(beam);
  };
  if (highlighted_ != FileTree::kNone && beams) {
    light(highlighted_);
    const FileTree& t = files();
    if (!t.isFile(highlighted_))
      for (Index f = highlighted_ + 1; f < t.firstSubFolder(highlighted_); ++f) light(f);
  }
  setLitBeams(std::move(lit));
}

void RevivavoDcene::shownTreeRenewed() {
  highlighted_ = FileTree::kNone;
  setLitBeams({});
  selection_ = FileTree::kNone;
  markedFor_ = FileTree::kNone;
  clearMarkedBox();
  coloursPlain_ = true;  // as the build or the navigation left them
  refreshLargest();
  layoutActions();
  showActionStatus("");
  kindShares_.clear();
  showLegend();
  search_.find(files(), searchOpen_ ? shownRoot() : FileTree::kNone, searchText_);
  showSearchLine();
  recolourBeams();
}

}  // namespace arbolux
