#pragma once
// The lighting materials of the beams: folders light grey with a sharp white
// highlight, files between red, yellow and green without highlight.
#include "render/render_types.h"
#include "tree/file_kind.h"
#include "tree/tree_node.h"

namespace arbolux {

Material folderBeamMaterial();
// red and green in [0.2, 0.8]; never any blue.
Material fileBeamMaterial(float red, float green);
// Draws green, then red, from the colour sequence.
BeamColour nextFileBeamColour();
BeamColour folderBeamColour();
// The material of a beam's own colour (none: the empty material).
Material beamMaterialOf(const BeamColour& colour);
inline Material beamMaterialOf(const TreeNode& node) { return beamMaterialOf(node.beamColour); }
// A file coloured by its kind: a fixed colour per kind, lit as the files
// are, none of them the folders' grey.
Material fileKindMaterial(FileKind kind);

}  // namespace arbolux
