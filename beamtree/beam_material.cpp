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

Material nextFileBeamMaterial() {
  float green = 0.2f + 0.6f * beamRandomUnit();
  float red = 0.2f + 0.6f * beamRandomUnit();
  return fileBeamMaterial(red, green);
}

}  // namespace arbolux
