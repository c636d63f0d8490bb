#pragma once
// Writes an image as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace arbolux {

// rgba: width * height pixels of four bytes, rows from the top. The image is
// written opaque (RGB), as the window shows it, whole or not at all (see
// OutputFile). False when it cannot be written, with the reason in *error.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace arbolux
