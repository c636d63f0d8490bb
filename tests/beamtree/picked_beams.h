#pragma once
// The beams shown of a file tree as the pick tests hand them to the
// searches: the tree, its ShownBeams and the world box the scene keeps for
// each beam (beamWorldBox's, unless a test set one of its own). They are
// made from a random scan laid out and built as a load does
// (random_shown_beams.h), or drawn by hand (HandBeams).
#include <memory>
#include <vector>

#include "beamtree/beam_picking.h"
#include "beamtree/shown_beams.h"
#include "tree/file_tree.h"

namespace arbolux::test {

struct PickedBeams {
  using Index = FileTree::Index;
  struct Box {
    bool set = false;
    Vector4 lo, hi;
  };

  // The world boxes the searches read: an entry's own where set, else the scene's.
  BeamWorldBoxOf worldBox() const;
  // The world box the scene keeps for entry i instead of beamWorldBox's.
  void setBox(Index i, const Vector4& lo, const Vector4& hi);
  // The cylinders of the beams shown, in entry order: what lines are aimed at.
  std::vector<PickBeam> cylinders() const;

  FileTree tree;
  ShownBeams shown;
  std::vector<Box> boxes;  // by entry, once one is set
};

// Beams drawn by hand under a root without a cylinder (entry 0), every one a
// folder listed after its parent and before the next sibling of any folder
// above it: entry k is the k-th beam given. Each is placed and turned in its
// parent's frame, and kept with the exact world box of its local box.
class HandBeams {
 public:
  using Index = FileTree::Index;
  struct Beam {
    Index parent;
    Vector4 position, rotation;
    float radius, length;
    float boxHalf = 0.0f;  // of a cubic local box instead of the cylinder's (0: none)
    bool drawn = true;     // false: no beam, what lies below still has
  };

  // The entry the beam will be.
  Index beam(Index parent, Vector4 position, float radius, float length, Vector4 rotation = {});
  Beam& operator[](Index i) { return beams_[i]; }

  // The tree of the beams and the beams shown; null when they are not in
  // pre-order or an instance could not be made.
  std::unique_ptr<PickedBeams> show() const;

 private:
  std::vector<Beam> beams_{{FileTree::kNone, {}, {}, 0.0f, 0.0f}};
};

}  // namespace arbolux::test
