#pragma once
// The lighting material of a beam's colour in a look: folders light grey
// with a sharp white highlight, files between red, yellow and green without
// highlight (or, coloured by type, in their kind's colour); faded back while
// a search shows others, brightened as a match, lit up while its entry in
// the panel's lists is under the pointer. A beam keeps no material of its
// own: its instance is given the one its colour and look make.
#include <cstdint>
#include <string_view>

#include "render/render_types.h"
#include "tree/beam_colour.h"

namespace arbolux {

enum class FileKind : uint8_t;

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
