#pragma once
// A beam's colour and look as values: the colour kept in the file tree, the
// look given by the scene; the lighting materials they make are
// beamtree/beam_materials.h.
#include <cstdint>

namespace arbolux {

// A beam's own colour, before any look applies: none before the build, the
// folders' grey, or a file's red and green, which is all a file's material
// varies in.
struct BeamColour {
  enum class Kind : uint8_t { none, folder, file };
  Kind kind = Kind::none;
  float red = 0.0f, green = 0.0f;
};

struct BeamLook {
  bool byType = false;       // a file takes its kind's colour
  bool faded = false;        // a search is shown that it does not match
  bool matched = false;      // it matches the search shown
  bool highlighted = false;  // its entry in a list is under the pointer
};

}  // namespace arbolux
