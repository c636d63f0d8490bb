#pragma once
// A beam's colour and look, kept by value in its node, and the lighting
// material they make: folders light grey with a sharp white highlight, files
// between red, yellow and green without highlight (or, coloured by type, in
// their kind's colour); faded back while a search shows others, brightened
// as a match, lit up while its entry in the panel's lists is under the
// pointer. A node keeps no material of its own: it is made when drawn.
#include <cstdint>
#include <string_view>

#include "render/render_types.h"

namespace arbolux {

enum class FileKind : uint8_t;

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

Material folderBeamMaterial();
// red and green in [0.2, 0.8]; never any blue.
Material fileBeamMaterial(float red, float green);
// The material of a beam's own colour (none: the empty material).
Material beamMaterialOf(const BeamColour& colour);
// A file coloured by its kind: a fixed colour per kind, lit as the files
// are, none of them the folders' grey.
Material fileKindMaterial(FileKind kind);
// A material in a look (byType aside, which chooses the base).
Material lookedMaterial(Material base, const BeamLook& look);
// The material of a beam of that colour in a look: coloured by type, a file
// (of that name and execute bit) takes its kind's colour.
Material beamLookMaterial(const BeamColour& colour, const BeamLook& look, bool isFile,
                          std::string_view name, bool executable);

}  // namespace arbolux
