#pragma once
// The looks of the beams of a tree (tree/beam_colour.h) as retained beams
// carry them: every look but the lit one is drawn as its beam's material;
// the lit one is drawn over the picture (the scene's lit beams).
#include "render/beam_instance.h"
#include "render/render_types.h"

namespace arbolux {

// Every material the plain, faded and matched looks give beams, as retained
// beams carry them (the plain ones first).
BeamMaterials beamLookMaterials();

}  // namespace arbolux
