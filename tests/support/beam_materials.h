#pragma once
// The beam tree's materials as the engine and device tests use them: a
// folder's grey, and a file's in a colour (blue 0), with the specular,
// emissive and power the beam tree gives them.
#include "render/render_types.h"

namespace arbolux::test {

inline Material folderMaterial() {
  Material m;
  m.diffuse = m.ambient = {0.689f, 0.689f, 0.689f, 1.0f};
  m.specular = {1, 1, 1, 1};
  m.emissive = {0, 0, 0, 1};
  m.power = 60;
  return m;
}

inline Material fileMaterial(float red = 0.0f, float green = 0.0f) {
  Material m;
  m.diffuse = m.ambient = {red, green, 0.0f, 1.0f};
  m.specular = {0, 0, 0, 1};
  m.emissive = {0, 0, 0, 1};
  m.power = 5;
  return m;
}

}  // namespace arbolux::test
