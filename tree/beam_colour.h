#pragma once
// A beam's colour and look, kept by value in its node and in the file tree;
// the lighting materials they make are nodes/beam_materials.h.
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

  // The look in one byte, as a node keeps it.
  uint8_t bits() const {
    return static_cast<uint8_t>(byType | faded << 1 | matched << 2 | highlighted << 3);
  }
  static BeamLook fromBits(uint8_t bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
  }
};

}  // namespace arbolux
