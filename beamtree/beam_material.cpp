/*
 * Makes beam colours and turns them into materials. A file's colour is two draws from the shared
 * sequence of beam_random, so the order of calls decides which beam gets which shade, while a
 * folder's colour carries only its kind and draws nothing. beamMaterialOf chooses the maker by
 * that kind, and a colour of kind none ends in a default Material.
 */
#include "beamtree/beam_material.h"

#include "beamtree/beam_random.h"

namespace arbolux {

Material folderBeamMaterial() {
  Material m;
  m.diffuse = {0.689f, 0.689f, 0.689f, 1.0f};
  m.ambient = {0.689f, 0.689f, 0.689f, 1.0f};
  m.specular = {1.0f, 1.0f, 1.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  m.power = 60.0f;
  return m;
}

Material fileBeamMaterial(float red, float green) {
  Material m;
  m.diffuse = {red, green, 0.0f, 1.0f};
  m.ambient = {red, green, 0.0f, 1.0f};
  m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  m.power = 5.0f;
  return m;
}

Material fileKindMaterial(FileKind kind) {
  static const ColorValue kColours[kFileKinds] = {
      {0.80f, 0.45f, 0.10f, 1.0f},  // archives: orange brown
      {0.20f, 0.70f, 0.25f, 1.0f},  // images: green
      {0.55f, 0.25f, 0.80f, 1.0f},  // video: violet
      {0.05f, 0.65f, 0.70f, 1.0f},  // audio: teal
      {0.20f, 0.35f, 0.90f, 1.0f},  // documents: blue
      {0.95f, 0.82f, 0.10f, 1.0f},  // source code: yellow
      {0.90f, 0.12f, 0.12f, 1.0f},  // executables and libraries: red
      {0.55f, 0.35f, 0.40f, 1.0f},  // others: mauve
  };
  Material m = fileBeamMaterial(0.0f, 0.0f);
  // The kind is the row number, unchecked, so the rows must stay in the order of the enumerators.
  m.diffuse = m.ambient = kColours[static_cast<size_t>(kind)];
  return m;
}

BeamColour nextFileBeamColour() {
  BeamColour colour;
  colour.kind = BeamColour::Kind::file;
  // Green must be drawn first, or every file changes colour. From a fresh state the draws are 41
  // and 18467, giving green 0.201 and red 0.538.
  colour.green = 0.2f + 0.6f * beamRandomUnit();
  colour.red = 0.2f + 0.6f * beamRandomUnit();
  return colour;
}

BeamColour folderBeamColour() {
  BeamColour colour;
  colour.kind = BeamColour::Kind::folder;
  return colour;
}

Material beamMaterialOf(const BeamColour& colour) {
  switch (colour.kind) {
    case BeamColour::Kind::folder:
      return folderBeamMaterial();
    case BeamColour::Kind::file:
      return fileBeamMaterial(colour.red, colour.green);
    case BeamColour::Kind::none:
      break;
  }
  return Material{};
}

}  // namespace arbolux
