#pragma once
// The beams of the file tree of arrays: every entry's cylinder (radius,
// length, a folder's shift along its beam and its turn) and colour, from its
// layout by the placement functions (beamtree/beam_placement.h).
#include <cstddef>
#include <vector>

#include "tree/file_tree.h"

namespace arbolux {

// Builds every beam of the tree, laid out before (its root as the scene's
// root, along x), in build order (pre-order, a folder before its files),
// the files drawing their colours from the colour sequence in that order. A
// folder without kilobytes is left unbuilt with all below it.
void buildBeams(FileTree& tree);

// Builds top and everything below it again for the layout they have now, top
// as the root (along x), as a load of top alone would build them, except
// that every entry keeps the colour of its first build.
void rebuildBeamsAsRoot(FileTree& tree, FileTree::Index top);

// The beams of top's subtree that no cylinder can be (a radius or length
// negative or not finite, which the layout never gives a tree of any sizes):
// how many, and the first few in build order.
struct ImpossibleBeams {
  static constexpr size_t kListed = 8;  // how many a run names
  size_t count = 0;
  std::vector<FileTree::Index> first;
};
ImpossibleBeams impossibleBeams(const FileTree& tree, FileTree::Index top, size_t listed);

}  // namespace arbolux
