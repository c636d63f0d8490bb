/*
 * Tests the beams one by one against the pick rule. Both helpers first look up the entry's place
 * in the beam list and refuse one that has none or lies past the list's end. pickBeam then runs
 * over the root's index range, carrying best from entry to entry.
 */
#include "beamtree/beam_picking.h"

namespace arbolux {

bool shownCylinder(const FileTree& tree, const ShownBeams& beams, FileTree::Index i,
                   PickBeam* cylinder) {
  const uint32_t beam = beams.beamOf(i);
  if (beam == ShownBeams::kNoBeam || beam >= beams.list.size()) return false;
  *cylinder = pickBeamOf(shownBeamWorld(beams, tree, i), tree.beamRadius(i), tree.beamLength(i));
  return true;
}

bool beamPickable(const FileTree& tree, const ShownBeams& beams, const BeamWorldBoxOf& worldBox,
                  FileTree::Index i) {
  const uint32_t beam = beams.beamOf(i);
  if (beam == ShownBeams::kNoBeam || beam >= beams.list.size()) return false;
  Vector4 lo, hi;
  if (!worldBox(i, &lo, &hi)) return false;
  return passesPickFilters(tree.beamRadius(i), tree.beamLength(i), lo, hi);
}

FileTree::Index pickBeam(const FileTree& tree, const ShownBeams& beams,
                         const BeamWorldBoxOf& worldBox, const Vector4& rayOrigin,
                         const Vector4& rayDirection, const Vector4& eye, float& best) {
  // Because best only decreases, the answer is the last improving entry.
  FileTree::Index found = FileTree::kNone;
  if (beams.empty() || beams.top >= tree.size()) return found;
  PickBeam cylinder;
  for (FileTree::Index i = beams.top, end = tree.end(beams.top); i < end; ++i) {
    // The order matters: lowersBest changes best, so it may run only for an entry that passed the
    // filters and has its cylinder filled in. Starting from a best of 10, hits at distances 9, 5
    // and 7 leave the entry at 5.
    if (beamPickable(tree, beams, worldBox, i) && shownCylinder(tree, beams, i, &cylinder) &&
        lowersBest(cylinder, rayOrigin, rayDirection, eye, best))
      found = i;
  }
  return found;
}

}  // namespace arbolux
