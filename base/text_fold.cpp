/*
 * Folds text one code point at a time: a valid sequence is decoded, mapped by the range rules of
 * smallOf and encoded again, while a byte that begins none is copied unchanged.
 */
#include "base/text_fold.h"

#include "base/utf8.h"

namespace arbolux {

namespace {

char32_t smallOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1, not the sign ×
  if (c >= 0x100 && c <= 0x17F) {                            // Latin Extended-A: pairs
    if (c == 0x178) return 0xFF;  // Ÿ
    // Kept out of the pair rule below, which would turn U+0130 into U+0131 and U+0138 into U+0139.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // In these two stretches the capital is the odd code point (U+0139 becomes U+013A); elsewhere
    // in the block it is the even one.
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs) return c % 2 == 1 ? c + 1 : c;
    return c % 2 == 0 ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::string foldCase(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t length = decodeUtf8At(text, i, &c);
    if (length == 0) {  // not UTF-8: the byte as it is
      folded += text[i++];
      continue;
    }
    appendUtf8(folded, smallOf(c));
    i += length;
  }
  return folded;
}

}  // namespace arbolux
