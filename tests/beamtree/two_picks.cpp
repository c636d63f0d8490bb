/*
 * Runs one line through the full search and the index, each with its own best distance from the
 * same start, and words any difference.
 */
#include "tests/beamtree/two_picks.h"

#include <cstdio>

#include "beamtree/beam_picking.h"

namespace arbolux::test {

TwoPicks pickTwoWays(const PickedBeams& beams, const BeamPickIndex& index, const PickLine& line) {
  TwoPicks p;
  p.fullBest = p.indexedBest = kPickStartDistance;
  p.full = pickBeam(beams.tree, beams.shown, beams.worldBox(), line.origin, line.direction,
                    line.eye, p.fullBest);
  p.indexed = index.pick(beams.tree, beams.shown, line.origin, line.direction, line.eye, p.indexedBest);
  return p;
}

std::string disagreement(const TwoPicks& p) {
  // Compared by bits, so 0.0 and -0.0 disagree, while NaNs with the same bits agree.
  if (p.indexed == p.full && sameBits(p.indexedBest, p.fullBest)) return {};
  // No hit prints as -1, which cannot be mistaken for an entry.
  const auto entry = [](FileTree::Index i) {
    return i == FileTree::kNone ? -1LL : static_cast<long long>(i);
  };
  char text[128];
  std::snprintf(text, sizeof text, "full search %lld at %.9g, index %lld at %.9g", entry(p.full),
                p.fullBest, entry(p.indexed), p.indexedBest);
  return text;
}

}  // namespace arbolux::test
