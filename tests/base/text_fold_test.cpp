// Case folding for the search of names.
#include "base/text_fold.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

TEST(FoldCase, CapitalsOfLatinGreekAndCyrillicBecomeSmallOthersStay) {
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {"Photo.JPG", "photo.jpg"},
      {"\xC3\x84pfel \xC3\x97 2", "\xC3\xA4pfel \xC3\x97 2"},        // Äpfel × 2: × stays
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x82\xC3\xB3" "d\xC5\xBA"},  // Łódź
      {"\xC5\xB8", "\xC3\xBF"},                                      // Ÿ -> ÿ
      {"\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86"},      // ΣΟΦ
      {"\xD0\x9F\xD0\x81", "\xD0\xBF\xD1\x91"},                      // ПЁ
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},      // 日本
      {"A\xFF" "B\xC3", "a\xFF" "b\xC3"},                            // stray bytes kept
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(foldCase(c.text), c.folded) << c.text;
}

}  // namespace
}  // namespace arbolux
