#pragma once
// What a run says of the beams a build could not make (beamtree/beam_geometry.h):
// memory that ran out as such, a beam that no cylinder can be as what it is,
// with the node's path.
#include <string>

#include "beamtree/beam_geometry.h"
#include "beamtree/file_tree_beams.h"
#include "nodes/tree_node.h"
#include "tree/file_tree.h"

namespace arbolux {

// The absolute path of the folder a load of source shows: the chosen
// folder's, or the one a scan file records (its own folder when it records
// none).
std::string loadedFolderPath(const std::string& source);

// Empty when every beam was made; else lines, each with its line break:
// "arbolux: out of memory while loading SOURCE" when memory ran out, then
// "arbolux: could not make the beam of PATH" for each impossible beam
// listed (PATH: the node's full path below treeRoot, loaded from source) and
// a line of how many more there were. Control characters are escaped.
std::string beamsNotMadeText(const BeamsNotMade& notMade, const TreeNode& treeRoot,
                             const std::string& source);
// The same for the impossible beams of a file tree (whose root is the
// loaded folder); it runs out of no memory making them.
std::string beamsNotMadeText(const ImpossibleBeams& impossible, const FileTree& tree,
                             const std::string& source);

}  // namespace arbolux
