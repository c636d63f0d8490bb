#pragma once
// The beams of a file tree as plain engine objects, the reference the beams
// made from the arrays are held to: one mesh object an entry, with a
// cylinder mesh of the radius and length the placement functions give its
// footprint, placed and turned by them, visible by the build's rule (a
// folder whose kilobytes all lie in its files is not), adopted by a scene in
// the order of arrival; the engine's own walk makes their world matrices and
// boxes (exact or provisional), and BeamList::build the list of its render
// list.
#include <memory>
#include <unordered_map>
#include <vector>

#include "beamtree/beam_list.h"
#include "engine/mesh_object.h"
#include "engine/scene.h"
#include "tree/beam_colour.h"
#include "tree/column.h"
#include "tree/file_tree.h"

namespace arbolux::test {

class BeamObjectScene {
 public:
  using Index = FileTree::Index;

  // The objects of tree, laid out with its root as the root shown (the
  // object reads the footprints from tree, which must outlive it); the
  // files' colours are drawn from a fresh colour sequence in build order.
  BeamObjectScene(const FileTree& tree, const Column<Index>& arrival);

  // Shows folder top as the root, once tree is laid out again for it: the
  // folders above it stand still at the origin, not drawn, everything else
  // outside it is frozen, and its own objects are placed again, their
  // colours kept.
  void show(Index top);
  // A frame's world matrices, boxes and render list; then the list of its
  // beams and the entry of each beam. False when the list cannot be made.
  bool frame(const BeamMaterials& materials);

  const MaterialMeshObject& object(Index i) const { return *objects_[i]; }
  const BeamList& list() const { return list_; }
  const std::vector<Index>& entryOfBeam() const { return entryOfBeam_; }

 private:
  void place(Index top);

  const FileTree& tree_;
  std::vector<std::shared_ptr<MaterialMeshObject>> objects_;  // by entry
  std::vector<BeamColour> colours_;                           // by entry
  std::unordered_map<const SceneObject*, Index> entryOf_;
  Scene scene_;
  BeamList list_;
  std::vector<Index> entryOfBeam_;
};

}  // namespace arbolux::test
