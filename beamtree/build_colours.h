#pragma once
// The colours the beam build gives: every folder the folders' grey, the
// files a sequence of red and green shades (beamtree/beam_materials.h makes
// the materials).
#include "tree/beam_colour.h"

namespace arbolux {

// Draws green, then red, from the colour sequence.
BeamColour nextFileBeamColour();
BeamColour folderBeamColour();

}  // namespace arbolux
