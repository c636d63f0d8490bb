#pragma once
// Byte counts and shares as people read them: "512 bytes", "3.0 MiB",
// "3,145,728", "25.0 %".
#include <cstdint>
#include <string>

namespace arbolux {

// Below 1 KiB the count in bytes ("1 byte", "1023 bytes"); else the value in
// the largest of KiB, MiB, GiB and TiB that keeps it below 1024.0 after
// rounding to one decimal (TiB for everything larger). bytes >= 0.
std::string readableSize(int64_t bytes);

// The decimal digits in groups of three, separated by commas.
std::string groupedDigits(int64_t value);

// part / whole in percent, rounded to one decimal ("25.0 %"); "-" when whole
// is 0 or less, where there is no share to tell.
std::string percentOf(int64_t part, int64_t whole);

}  // namespace arbolux
