// Byte counts and shares in readable form.
#include "base/readable_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace arbolux {
namespace {

// Pins down the exact text and rounding of the size, digit and share formatters through tables of
// inputs and expected results. Each test walks its own table with EXPECT, so one wrong row does
// not hide the others. The share tests check both single percentages and whole sets that must add
// up.
constexpr int64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024, kTiB = kGiB * 1024;

TEST(ReadableSize, BytesBelowAKibibyteElseOneDecimalOfTheLargestFittingUnit) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // Rows sit on both sides of each rounding edge: half a tenth of a KiB is 51.2 bytes, so 51 over
  // rounds down and 52 over rounds up.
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
  // Multiplying this by 1000 does not fit in int64_t, so these rows catch a share computed that
  // way.
  const int64_t most = std::numeric_limits<int64_t>::max();
  // 1 of 2000 is exactly 0.05 % and rounds up; 1 of 2001 is just below it and rounds down.
  const Case cases[] = {
      {1, 4, "25.0 %"},   {1, 3, "33.3 %"},      {2, 3, "66.7 %"}, {5, 5, "100.0 %"},
      {0, 7, "0.0 %"},    {1, 2000, "0.1 %"},    {1, 2001, "0.0 %"},
      {most, most, "100.0 %"}, {most / 2, most, "50.0 %"},
      {0, 0, "-"},  // no share of nothing
  };
  for (const Case& c : cases) EXPECT_EQ(percentOf(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

// Largest remainders: three equal thirds give 33.4 + 33.3 + 33.3; shares
// that each round up alone still add up to 100.0 %.
TEST(SharesInTenths, AddUpToAHundredPerCentByTheLargestRemainders) {
  struct Case {
    std::vector<int64_t> parts;
    std::vector<int> tenths;
  };
  // For 1 and 999999 the exact tenths are 0.001 and 999.999; rounding down gives 0 and 999, and
  // the missing tenth goes to the larger remainder.
  const Case cases[] = {
      {{1, 1, 1}, {334, 333, 333}},
      {{1, 0, 0}, {1000, 0, 0}},
      {{0, 0}, {0, 0}},
      {{}, {}},
      {{2, 3, 3, 3, 3, 3, 3}, {100, 150, 150, 150, 150, 150, 150}},
      {{1005, 1005, 7990}, {101, 100, 799}},  // 100.5, 100.5, 799.0: one of the halves up
      {{1, 999999}, {0, 1000}},
      {{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()}, {500, 500}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sharesInTenths(c.parts), c.tenths);
    int sum = 0;
    bool any = false;
    for (int t : sharesInTenths(c.parts)) sum += t;
    for (int64_t part : c.parts) any = any || part > 0;
    // Without a positive part, as with an empty list or only zeros, there is nothing to share out
    // and the sum stays 0.
    EXPECT_EQ(sum, any ? 1000 : 0);
  }
  EXPECT_EQ(tenthsPercentText(334), "33.4 %");
  EXPECT_EQ(tenthsPercentText(1000), "100.0 %");
  EXPECT_EQ(tenthsPercentText(0), "0.0 %");
}

}  // namespace
}  // namespace arbolux
