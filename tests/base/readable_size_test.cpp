// Byte counts and shares in readable form.
#include "base/readable_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace arbolux {
namespace {

constexpr int64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024, kTiB = kGiB * 1024;

TEST(ReadableSize, BytesBelowAKibibyteElseOneDecimalOfTheLargestFittingUnit) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1023 bytes"},
      {kKiB, "1.0 KiB"},
      {1536, "1.5 KiB"},
      {kKiB + 51, "1.0 KiB"},   // 1.0498...: rounds down
      {kKiB + 52, "1.1 KiB"},   // 1.0507...: rounds up
      {kMiB - 52, "1023.9 KiB"},
      {kMiB - 51, "1.0 MiB"},   // would read 1024.0 KiB
      {3 * kMiB, "3.0 MiB"},
      {kGiB * 5 / 2, "2.5 GiB"},
      {kTiB, "1.0 TiB"},
      {kTiB * 4096, "4096.0 TiB"},  // no larger unit
      {std::numeric_limits<int64_t>::max(), "8388608.0 TiB"},
  };
  for (const Case& c : cases) EXPECT_EQ(readableSize(c.bytes), c.text) << c.bytes;
}

TEST(ReadableSize, DigitsInGroupsOfThree) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {3145728, "3,145,728"},
      {-1234567, "-1,234,567"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
  };
  for (const Case& c : cases) EXPECT_EQ(groupedDigits(c.value), c.text) << c.value;
}

TEST(ReadableSize, SharesInPercentWithOneDecimal) {
  struct Case {
    int64_t part, whole;
    const char* text;
  };
  const int64_t most = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {1, 4, "25.0 %"},   {1, 3, "33.3 %"},      {2, 3, "66.7 %"}, {5, 5, "100.0 %"},
      {0, 7, "0.0 %"},    {1, 2000, "0.1 %"},    {1, 2001, "0.0 %"},
      {most, most, "100.0 %"}, {most / 2, most, "50.0 %"},
      {0, 0, "-"},  // no share of nothing
  };
  for (const Case& c : cases) EXPECT_EQ(percentOf(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

}  // namespace
}  // namespace arbolux
