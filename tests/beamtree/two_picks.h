#pragma once
// One line picked two ways on the same beams: by the full search and by the
// pick index; both must agree, entry for entry and bit for bit in the best
// distance.
#include <string>

#include "beamtree/beam_pick_index.h"
#include "tests/beamtree/picked_beams.h"
#include "tests/beamtree/random_lines.h"

namespace arbolux::test {

struct TwoPicks {
  FileTree::Index full, indexed;
  float fullBest, indexedBest;
};

// The index built from beams. Each pick from kPickStartDistance.
TwoPicks pickTwoWays(const PickedBeams& beams, const BeamPickIndex& index, const PickLine& line);

// Empty when the two agree; else both answers.
std::string disagreement(const TwoPicks& picks);

}  // namespace arbolux::test
