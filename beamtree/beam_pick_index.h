#pragma once
// The pick index over the arrays (pick_index_core.h): its picks equal
// pickBeam's over the same beams, entry for entry and bit for bit in the
// best distance. An entry's position is its index less the root shown's.
//
// It keeps 32 bytes an entry of the root shown (its step of the walk) and 32
// bytes a run of siblings (about one for seven entries of long child lists),
// nothing else per entry: a step's position is its entry, and the cylinders
// are read off the beams at each pick.
//
// The index reads the world boxes (through the filters) as they are when it
// is built, and the beams at every pick: each pick is handed the beams it was
// built from, with their instances; build it again for other beams.
#include <cstddef>
#include <vector>

#include "beamtree/beam_picking.h"
#include "beamtree/pick_index_core.h"
#include "beamtree/shown_beams.h"
#include "tree/file_tree.h"

namespace arbolux {

class BeamPickIndex {
 public:
  // Indexes the root shown of beams and everything below it (off the main
  // thread if need be: it reads tree, beams and worldBox only). Linear in the
  // entries; may throw std::bad_alloc.
  void build(const FileTree& tree, const ShownBeams& beams, const BeamWorldBoxOf& worldBox);
  void clear();
  // Whether it indexes anything, and the root shown it was built for.
  bool built() const { return top_ != FileTree::kNone; }
  FileTree::Index top() const { return top_; }

  // pickBeam (tree, beams, worldBox, ...) with the same result and the same
  // best; tree and beams are those it was built from (wherever they are
  // now; none for other beams).
  FileTree::Index pick(const FileTree& tree, const ShownBeams& beams, const Vector4& rayOrigin,
                       const Vector4& rayDirection, const Vector4& eye, float& best) const;

  const std::vector<PickEntry>& entries() const { return core_.entries(); }
  const std::vector<AxisGroup>& axisGroups() const { return core_.axisGroups(); }
  size_t memoryBytes() const;

 private:
  FileTree::Index top_ = FileTree::kNone;
  PickIndexCore core_;
};

}  // namespace arbolux
