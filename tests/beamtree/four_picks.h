#pragma once
// One line picked four ways on the same beams: the full search over the
// arrays and the arrays' index, pickNode and the nodes' index; all must
// agree, entry for node and bit for bit in the best distance.
#include <string>

#include "beamtree/beam_pick_index.h"
#include "beamtree/pick_index.h"
#include "tests/beamtree/random_lines.h"
#include "tests/beamtree/shown_node_beams.h"

namespace arbolux::test {

struct FourPicks {
  FileTree::Index full, indexed;
  TreeNode *node, *nodeIndexed;
  float fullBest, indexedBest, nodeBest, nodeIndexedBest;
};

// Each from kPickStartDistance.
FourPicks pickFourWays(const ShownNodeBeams& beams, const BeamPickIndex& index,
                       const PickIndex& nodeIndex, const PickLine& line);

// Empty when the four agree; else the four answers.
std::string disagreement(const ShownNodeBeams& beams, const FourPicks& picks);

}  // namespace arbolux::test
