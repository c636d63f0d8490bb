#pragma once
// What a run says of the beams a build could not make: a beam that no
// cylinder can be, with its entry's path.
#include <string>

#include "beamtree/file_tree_beams.h"
#include "tree/file_tree.h"

namespace arbolux {

// The absolute path of the folder a load of source shows: the chosen
// folder's, or the one a scan file records (its own folder when it records
// none).
std::string loadedFolderPath(const std::string& source);

// Empty when every beam was made; else a line for each impossible beam
// listed, "arbolux: could not make the beam of PATH" (PATH: the entry's full
// path, loaded from source), then a line of how many more there were, each
// with its line break. Control characters are escaped.
std::string beamsNotMadeText(const ImpossibleBeams& impossible, const FileTree& tree,
                             const std::string& source);

}  // namespace arbolux
