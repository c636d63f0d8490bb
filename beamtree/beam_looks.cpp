/*
 * Puts the folder material and a black file material through the default, faded and matched looks,
 * in that order, one entry per look in each list.
 */
#include "beamtree/beam_looks.h"

#include "beamtree/beam_materials.h"

namespace arbolux {

BeamMaterials beamLookMaterials() {
  BeamMaterials materials;
  BeamLook looks[3];
  looks[1].faded = true;
  looks[2].matched = true;
  for (const BeamLook& look : looks) {
    materials.folders.push_back(lookedMaterial(folderBeamMaterial(), look));
    materials.files.push_back(lookedMaterial(fileBeamMaterial(0.0f, 0.0f), look));
  }
  return materials;
}

}  // namespace arbolux
