#pragma once
// Finds the font file that fontconfig chooses for a face name and a weight.
#include <string>

namespace arbolux {

// face: a family name (empty: the default sans face); weight: 100..900 as in
// Windows and OpenType (400 normal, 700 bold). Returns the path of a TrueType
// or OpenType file, falling back to a sans face; empty when none is found.
std::string resolveFontFile(const std::string& face, int weight);

}  // namespace arbolux
