#pragma once
// The export's output: the tree's JSON written whole to FILE or not at all
// (see OutputFile); "-" is standard output, written directly.
#include <functional>
#include <ostream>
#include <string>

namespace arbolux {

// Writes FILE whole or not at all with write, which returns false when it
// gave up (having said why on stderr): FILE then stays as it was. 0, or 1.
int writeOutputFile(const std::string& file, const std::function<bool(std::ostream&)>& write);

}  // namespace arbolux
