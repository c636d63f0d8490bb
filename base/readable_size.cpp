/*
 * Turns counts and shares into text or tenths with integer arithmetic alone, so no floating-point
 * error enters. Sizes and percentages are rounded to whole tenths first, and tenthsText then only
 * places the decimal point. sharesInTenths rounds down instead and hands out what is left.
 */
#include "base/readable_size.h"

#include <iterator>

namespace arbolux {

namespace {

using Wide = unsigned __int128;  // products of 64-bit counts with 10 or 1000

// n / d rounded half up.
Wide roundedQuotient(Wide n, Wide d) { return (n + d / 2) / d; }

// A count of tenths as "12.3".
std::string tenthsText(Wide tenths) {
  const auto whole = static_cast<uint64_t>(tenths / 10);
  return std::to_string(whole) + "." + std::to_string(static_cast<unsigned>(tenths % 10));
}

}  // namespace

std::string readableSize(int64_t bytes) {
  const auto count = static_cast<uint64_t>(bytes);
  if (count < 1024) return std::to_string(count) + (count == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {" KiB", " MiB", " GiB", " TiB"};
  Wide unit = 1024;
  for (size_t i = 0;; ++i, unit *= 1024) {
    const Wide tenths = roundedQuotient(Wide{count} * 10, unit);
    // The limit is tested after rounding: 1048525 bytes are 10239.502 tenths of a KiB, round to
    // 10240 and so come out as "1.0 MiB", not "1024.0 KiB".
    if (tenths < 10240 || i + 1 == std::size(kUnits)) return tenthsText(tenths) + kUnits[i];
  }
}

std::string groupedDigits(int64_t value) {
  const std::string digits = std::to_string(value);
  const size_t first = value < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  for (size_t i = first; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three, except at the front: 1234567
    // gets one before 2 and one before 5.
    if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string percentOf(int64_t part, int64_t whole) {
  if (whole <= 0) return "-";
  const Wide tenths = roundedQuotient(Wide{static_cast<uint64_t>(part)} * 1000,
                                      static_cast<uint64_t>(whole));
  return tenthsText(tenths) + " %";
}

std::vector<int> sharesInTenths(const std::vector<int64_t>& parts) {
  Wide total = 0;
  for (int64_t part : parts) total += static_cast<uint64_t>(part);
  std::vector<int> tenths(parts.size(), 0);
  if (total == 0) return tenths;
  std::vector<Wide> remainders(parts.size());
  int given = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Wide scaled = Wide{static_cast<uint64_t>(parts[i])} * 1000;
    tenths[i] = static_cast<int>(scaled / total);
    remainders[i] = scaled % total;
    given += tenths[i];
  }
  // Three equal parts get 333 each, and the missing tenth goes to the first: 334, 333, 333. Fewer
  // tenths are missing than there are non-zero remainders, so clearing a used one gives a share at
  // most one extra.
  for (; given < 1000; ++given) {
    size_t largest = 0;
    for (size_t i = 1; i < parts.size(); ++i)
      if (remainders[i] > remainders[largest]) largest = i;
    ++tenths[largest];
    remainders[largest] = 0;
  }
  return tenths;
}

std::string tenthsPercentText(int tenths) {
  return tenthsText(static_cast<Wide>(tenths < 0 ? 0 : tenths)) + " %";
}

}  // namespace arbolux
