#pragma once
// Case folding for matching names without regard to case: UTF-8 text with
// the capitals of Latin (ASCII, Latin-1, Latin Extended-A), Greek and
// Cyrillic made small; every other character, and every byte that is not
// part of valid UTF-8, stays as it is.
#include <string>
#include <string_view>

namespace arbolux {

std::string foldCase(std::string_view text);

}  // namespace arbolux
