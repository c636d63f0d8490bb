#pragma once
// Switches that cannot be honoured together.
#include <optional>
#include <string>

namespace arbolux {

struct Options;

// What is wrong with the switches given together, or nothing. Runs on the
// parsed switches before any value is implied (--snapshot's 90 frames).
std::optional<std::string> switchConflict(const Options& options);

}  // namespace arbolux
