#pragma once
// The colours the beam build gives: every folder the folders' grey, the
// files a sequence of red and green shades (nodes/beam_materials makes the
// materials).
#include "nodes/beam_materials.h"
#include "nodes/tree_node.h"

namespace arbolux {

// Draws green, then red, from the colour sequence.
BeamColour nextFileBeamColour();
BeamColour folderBeamColour();
inline Material beamMaterialOf(const TreeNode& node) { return beamMaterialOf(node.beamColour()); }

}  // namespace arbolux
