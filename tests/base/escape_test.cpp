// Escaping of texts bound for a terminal or a log.
#include "base/escape.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

TEST(Escape, ControlCharactersAndInvalidBytesBecomeEscapes) {
  struct Case {
    std::string text, escaped;
  };
  const Case cases[] = {
      {"plain/path with spaces", "plain/path with spaces"},
      {"back\\slash", "back\\slash"},
      {"\x1b[31mred\x1b[0m", "\\e[31mred\\e[0m"},
      {"two\nlines\r\ttab", "two\\nlines\\r\\ttab"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"del\x7f", "del\\x7f"},
      {"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x8c\xb3", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x8c\xb3"},
      {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},        // U+009B, a C1 control
      {"lone\x9b" "2J", "lone\\x9b2J"},                // a byte no UTF-8 sequence starts with
      {"latin1 \xe4 end", "latin1 \\xe4 end"},        // an unfinished sequence
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControls(c.text), c.escaped) << c.escaped;
}

TEST(Escape, KeptLineBreaksStayAndEverythingElseIsEscaped) {
  EXPECT_EQ(escapeControls("line one\nline\x1b two\r\n", LineBreaks::Keep),
            "line one\nline\\e two\\r\n");
}

}  // namespace
}  // namespace arbolux
