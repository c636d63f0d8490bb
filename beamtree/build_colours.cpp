/*
 * Makes tagged colours for new beams; a file advances the shared sequence twice, green before red,
 * and a folder not at all.
 */
#include "beamtree/build_colours.h"

#include "beamtree/beam_random.h"

namespace arbolux {

BeamColour nextFileBeamColour() {
  BeamColour colour;
  colour.kind = BeamColour::Kind::file;
  colour.green = 0.2f + 0.6f * beamRandomUnit();
  colour.red = 0.2f + 0.6f * beamRandomUnit();
  return colour;
}

BeamColour folderBeamColour() {
  BeamColour colour;
  colour.kind = BeamColour::Kind::folder;
  return colour;
}

}  // namespace arbolux
