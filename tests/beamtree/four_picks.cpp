/*
 * Runs one line through the array search, the array index, the node search and the node index, and
 * turns a mismatch into text for a test failure. The full array search is the reference; the other
 * answers are tied to it directly or through the node search.
 */
#include "tests/beamtree/four_picks.h"

#include <cstdio>

#include "beamtree/beam_picking.h"
#include "beamtree/picking.h"

namespace arbolux::test {

FourPicks pickFourWays(const ShownNodeBeams& beams, const BeamPickIndex& index,
                       const PickIndex& nodeIndex, const PickLine& line) {
  FourPicks p;
  // Each search updates its own best distance in place; sharing one would let an earlier hit limit
  // the searches after it.
  p.fullBest = p.indexedBest = p.nodeBest = p.nodeIndexedBest = kPickStartDistance;
  p.full = pickBeam(beams.tree(), beams.shown, beams.worldBox(), line.origin, line.direction,
                    line.eye, p.fullBest);
  p.indexed = index.pick(beams.shown, line.origin, line.direction, line.eye, p.indexedBest);
  p.node = pickNode(beams.root(), line.origin, line.direction, line.eye, p.nodeBest);
  p.nodeIndexed = nodeIndex.pick(line.origin, line.direction, line.eye, p.nodeIndexedBest);
  return p;
}

std::string disagreement(const ShownNodeBeams& beams, const FourPicks& p) {
  const bool agree = p.indexed == p.full && sameBits(p.indexedBest, p.fullBest) &&
                     p.node == beams.node(p.full) && sameBits(p.nodeBest, p.fullBest) &&
                     p.nodeIndexed == p.node && sameBits(p.nodeIndexedBest, p.nodeBest);
  if (agree) return {};
  const auto entry = [](FileTree::Index i) {
    return i == FileTree::kNone ? -1LL : static_cast<long long>(i);
  };
  // Scans every entry for the node, a cost paid only after a disagreement; -1 means no entry has
  // it.
  const auto of = [&](const TreeNode* node) {
    for (FileTree::Index i = 0; i < beams.tree().size(); ++i)
      if (beams.node(i) == node) return static_cast<long long>(i);
    return -1LL;
  };
  char text[256];
  // Nine significant digits tell any two different finite floats apart, so even a last-bit
  // mismatch shows.
  std::snprintf(text, sizeof text,
                "full search %lld at %.9g, index %lld at %.9g, nodes %lld at %.9g, node index "
                "%lld at %.9g",
                entry(p.full), p.fullBest, entry(p.indexed), p.indexedBest, of(p.node), p.nodeBest,
                of(p.nodeIndexed), p.nodeIndexedBest);
  return text;
}

}  // namespace arbolux::test
