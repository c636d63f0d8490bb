#pragma once
// The lighting materials of the beams: folders light grey with a sharp white
// highlight, files between red, yellow and green without highlight.
#include "render/render_types.h"

namespace arbolux {

Material folderBeamMaterial();
// red and green in [0.2, 0.8]; never any blue.
Material fileBeamMaterial(float red, float green);
// Draws green, then red, from the colour sequence.
Material nextFileBeamMaterial();

}  // namespace arbolux
