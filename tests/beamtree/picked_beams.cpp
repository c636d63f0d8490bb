/*
 * Answers the pick searches' questions about the beams shown, and turns a hand-drawn list into the
 * tree and beams they search. HandBeams::show makes two passes over the list: the first feeds it
 * to FileTreeBuilder as nested folders, the second places the beams and numbers those drawn. Both
 * rely on list position, tree entry and box index being the same number, so show gives up when the
 * order or the count does not fit.
 */
#include "tests/beamtree/picked_beams.h"

#include <cmath>
#include <string>
#include <utility>

#include "beamtree/beam_looks.h"
#include "beamtree/beam_materials.h"
#include "engine/world_box.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"

namespace arbolux::test {

// The returned function reads this object at each call: it must outlive the function, and a box
// set afterwards still counts.
BeamWorldBoxOf PickedBeams::worldBox() const {
  return [this](Index i, Vector4* lo, Vector4* hi) {
    // Asked first, so an entry without a beam has no box even if one was set for it.
    if (shown.beamOf(i) == ShownBeams::kNoBeam) return false;
    if (i < boxes.size() && boxes[i].set) {
      *lo = boxes[i].lo;
      *hi = boxes[i].hi;
      return true;
    }
    return beamWorldBox(shown, tree, i, lo, hi);
  };
}

void PickedBeams::setBox(Index i, const Vector4& lo, const Vector4& hi) {
  // Sized by the tree, so the tree must be finished before the first box is set; later calls keep
  // the boxes already there.
  boxes.resize(tree.size());
  boxes[i] = {true, lo, hi};
}

std::vector<PickBeam> PickedBeams::cylinders() const {
  std::vector<PickBeam> out;
  PickBeam cylinder;
  for (Index i = 0; i < tree.size(); ++i)
    if (shownCylinder(tree, shown, i, &cylinder)) out.push_back(cylinder);
  return out;
}

HandBeams::Index HandBeams::beam(Index parent, Vector4 position, float radius, float length,
                                 Vector4 rotation) {
  beams_.push_back({parent, position, rotation, radius, length});
  return static_cast<Index>(beams_.size() - 1);
}

std::unique_ptr<PickedBeams> HandBeams::show() const {
  // The tree: a folder a beam, in the order given.
  FileTreeBuilder builder;
  std::vector<std::pair<Index, ScanSink::Folder>> open;  // the folders entered, innermost last
  for (Index i = 0; i < beams_.size(); ++i) {
    // Leaves folders until the parent is innermost. With 1 under 0, 2 under 1 and 3 under 0, entry
    // 3 closes 2 and then 1. A parent already left is not found, which empties the stack and fails
    // the check below.
    while (!open.empty() && open.back().first != beams_[i].parent) {
      builder.folderLeft(open.back().second);
      open.pop_back();
    }
    if (open.empty() != (i == 0)) return nullptr;  // not listed after its parent
    ScanSink::Folder parent = open.empty() ? nullptr : open.back().second;
    open.push_back({i, builder.folderEntered(parent, "b" + std::to_string(i), {4096, 4096})});
  }
  for (; !open.empty(); open.pop_back()) builder.folderLeft(open.back().second);
  auto picked = std::make_unique<PickedBeams>();
  picked->tree = builder.finish();
  if (picked->tree.size() != beams_.size()) return nullptr;
  picked->tree.makeBeamColumns();  // the searches read each beam's size there
  for (Index i = 0; i < beams_.size(); ++i) {
    picked->tree.beamRadius(i) = beams_[i].radius;
    picked->tree.beamLength(i) = beams_[i].length;
  }

  // The beams: placed in their parents' frames, each nested in the nearest
  // beam above it.
  const BeamMaterials materials = beamLookMaterials();
  ShownBeams& shown = picked->shown;
  shown.top = 0;
  shown.beamOfEntry.resize(beams_.size(), ShownBeams::kNoBeam);
  std::vector<Matrix4> worlds(beams_.size());
  std::vector<BeamInstance> instances;
  std::vector<uint32_t> parents;
  for (Index i = 0; i < beams_.size(); ++i) {
    const Beam& beam = beams_[i];
    // The first pass has proved that each parent comes earlier in the list, so its matrix is
    // ready.
    const Matrix4 parentWorld = i == 0 ? Matrix4::identity() : worlds[beam.parent];
    placeInWorld(&worlds[i], parentWorld, beam.position.xyz(), beam.rotation.xyz());
    // Skipped only after the matrix is made, since the children of an undrawn beam are still
    // placed in its frame.
    if (!beam.drawn) continue;
    uint32_t parent = BeamList::kNoParent;
    // Climbs past undrawn beams: with 1 drawn, 2 under it undrawn and 3 under 2, the parent of 3
    // is the beam of 1.
    for (Index up = beam.parent; i != 0 && up != FileTree::kNone; up = beams_[up].parent) {
      if (shown.beamOfEntry[up] != ShownBeams::kNoBeam) {
        parent = shown.beamOfEntry[up];
        break;
      }
    }
    BeamInstance instance;
    if (!makeBeamInstance(worlds[i], folderBeamMaterial(), beam.radius, beam.length, materials,
                          &instance))
      return nullptr;
    // Taken before the push, so it is the instance's own position. Undrawn entries leave no gap:
    // if only entry 1 is undrawn, entry 2 becomes beam 1.
    shown.beamOfEntry[i] = static_cast<uint32_t>(instances.size());
    shown.entryOfBeam.push_back(i);
    instances.push_back(instance);
    parents.push_back(parent);
    // Absolute values keep the low corner below the high one for negative sizes: radius -0.3 and
    // length -2 give 0.3 and 1. An undefined length gets a half length of 1, which keeps the box
    // finite.
    const float r = std::fabs(beam.radius);
    const float h = std::isnan(beam.length) ? 1.0f : std::fabs(beam.length) * 0.5f;
    const Vector4 lo = beam.boxHalf != 0.0f ? Vector4(-beam.boxHalf, -beam.boxHalf, -beam.boxHalf)
                                            : Vector4(-r, -r, -h);
    const Vector4 hi = beam.boxHalf != 0.0f ? Vector4(beam.boxHalf, beam.boxHalf, beam.boxHalf)
                                            : Vector4(r, r, h);
    Vector4 worldLo, worldHi;
    exactWorldBoxOf(lo, hi, worlds[i], &worldLo, &worldHi);
    picked->setBox(i, worldLo, worldHi);
  }
  shown.list.build(std::move(instances), std::move(parents));
  return picked;
}

}  // namespace arbolux::test
