/*
 * Converts between bytes and code points, with one strict decoder, decodeOne, behind both decoding
 * functions and one encoder, appendUtf8, behind the encoding ones. Bad input does not stop a
 * conversion: decoding falls back to single bytes and encoding to U+FFFD. Decoding a whole string
 * and encoding it again therefore yields valid UTF-8 from any bytes.
 */
#include "base/utf8.h"

namespace arbolux {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length and first-byte payload of the sequence led by b; 0 when b cannot lead one.
int sequenceLength(unsigned char b, char32_t* payload) {
  if (b < 0x80) { *payload = b; return 1; }
  // 0xC0 and 0xC1 are left out because they could only lead overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) { *payload = b & 0x1F; return 2; }
  if (b >= 0xE0 && b <= 0xEF) { *payload = b & 0x0F; return 3; }
  // Leads above 0xF4 would pass U+10FFFF.
  if (b >= 0xF0 && b <= 0xF4) { *payload = b & 0x07; return 4; }
  return 0;
}

char32_t minimumFor(int length) {
  switch (length) {
    case 2: return 0x80;
    case 3: return 0x800;
    case 4: return 0x10000;
    default: return 0;
  }
}

// Decodes the sequence at bytes[i]; returns its length, or 0 when it is not valid.
size_t decodeOne(std::string_view bytes, size_t i, char32_t* out) {
  char32_t c = 0;
  const int length = sequenceLength(static_cast<unsigned char>(bytes[i]), &c);
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (length == 0 || i + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (!isContinuation(b)) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 has the right form but decodes to 0,
  // below the 0x800 that three bytes need, and ED A0 80 gives the surrogate U+D800.
  if (c < minimumFor(length) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *out = c;
  return static_cast<size_t>(length);
}

}  // namespace

size_t decodeUtf8At(std::string_view bytes, size_t i, char32_t* codePoint) {
  return i < bytes.size() ? decodeOne(bytes, i, codePoint) : 0;
}

std::u32string decodeUtf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t c = 0;
    const size_t length = decodeOne(bytes, i, &c);
    if (length == 0) {
      // Only this byte is consumed, so a valid sequence right after it is still found. The
      // unsigned cast keeps 0xE4 from being sign-extended.
      out.push_back(static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out.push_back(c);
      i += length;
    }
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so U+FFFD takes the three-byte branch.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

std::u32string widenBytes(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(static_cast<unsigned char>(b));
  return out;
}

std::string narrowToBytes(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

std::string displayUtf8(std::string_view bytes) { return encodeUtf8(decodeUtf8(bytes)); }

}  // namespace arbolux
