#pragma once
// The beams of the file tree of arrays: every entry's cylinder (radius,
// length, a folder's shift along its beam and its turn) and colour, from its
// layout, as the build of the nodes gives them (beamtree/beam_geometry.h).
#include "tree/file_tree.h"

namespace arbolux {

// Builds every beam of the tree, laid out before (its root as the scene's
// root, along x), in the nodes' build order (pre-order, a folder before its
// files), so that the files draw the colours the nodes would. A folder
// without kilobytes is left unbuilt with all below it.
void buildBeams(FileTree& tree);

}  // namespace arbolux
