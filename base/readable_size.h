#pragma once
// Byte counts and shares as people read them: "512 bytes", "3.0 MiB",
// "3,145,728", "25.0 %".
#include <cstdint>
#include <string>
#include <vector>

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

// The shares of parts (each >= 0) in their sum, in tenths of a per cent,
// rounded so that they add up to exactly 1000: each share's tenths rounded
// down, then one more to the shares with the largest remainders (of equal
// remainders, the earlier). All 0 when the sum is 0.
std::vector<int> sharesInTenths(const std::vector<int64_t>& parts);
// Tenths of a per cent as "42.3 %".
std::string tenthsPercentText(int tenths);

}  // namespace arbolux
