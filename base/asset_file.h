#pragma once
// Reading a file the program takes from its working folder (config.xml,
// sceneFader.fx). The open never waits (a FIFO without a writer or a device
// cannot hold the start up), only a regular file is read (a link to
// /dev/zero is none), and only up to a size limit.
#include <cstddef>
#include <string>

namespace arbolux {

// No asset of ours comes near this; anything larger is not one.
inline constexpr size_t kAssetSizeLimit = size_t{1} << 20;

// The whole file at path in *contents, or false with *reason: "file not
// found", "not a regular file", "larger than N bytes", "cannot open: ..." or
// "read error: ..." (the system's reason).
bool readAssetFile(const std::string& path, std::string* contents, std::string* reason,
                   size_t sizeLimit = kAssetSizeLimit);

}  // namespace arbolux
