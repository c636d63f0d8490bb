#include "beamtree/beam_picking.h"

namespace arbolux {

bool shownCylinder(const ShownBeams& beams, FileTree::Index i, PickBeam* cylinder) {
  const uint32_t beam = beams.beamOf(i);
  if (beam == ShownBeams::kNoBeam || beam >= beams.list.beams().size()) return false;
  *cylinder = pickBeamOf(beams.list.beam(beam));
  return true;
}

bool beamPickable(const ShownBeams& beams, const BeamWorldBoxOf& worldBox, FileTree::Index i) {
  const uint32_t beam = beams.beamOf(i);
  if (beam == ShownBeams::kNoBeam || beam >= beams.list.beams().size()) return false;
  Vector4 lo, hi;
  if (!worldBox(i, &lo, &hi)) return false;
  const BeamInstance& instance = beams.list.beam(beam);
  return passesPickFilters(instance.radius, instance.length, lo, hi);
}

FileTree::Index pickBeam(const FileTree& tree, const ShownBeams& beams,
                         const BeamWorldBoxOf& worldBox, const Vector4& rayOrigin,
                         const Vector4& rayDirection, const Vector4& eye, float& best) {
  // Because best only decreases, the answer is the last improving entry.
  FileTree::Index found = FileTree::kNone;
  if (beams.empty() || beams.top >= tree.size()) return found;
  PickBeam cylinder;
  for (FileTree::Index i = beams.top, end = tree.end(beams.top); i < end; ++i) {
    if (beamPickable(beams, worldBox, i) && shownCylinder(beams, i, &cylinder) &&
        lowersBest(cylinder, rayOrigin, rayDirection, eye, best))
      found = i;
  }
  return found;
}

}  // namespace arbolux
