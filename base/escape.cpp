/*
 * Walks the text one decoded UTF-8 character at a time, copying what is harmless to show and
 * spelling out the rest byte by byte.
 */
#include "base/escape.h"

#include "base/utf8.h"

namespace arbolux {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void appendEscape(std::string& out, unsigned char b) {
  static const char digits[] = "0123456789abcdef";
  switch (b) {
    case 0x1B: out += "\\e"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 0xF];
  }
}

}  // namespace

std::string escapeControls(std::string_view text, LineBreaks lineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t length = decodeUtf8At(text, i, &c);
    if (length == 0) {
      // Only this one byte is consumed, so decoding picks up again at the very next one.
      appendEscape(out, static_cast<unsigned char>(text[i++]));
    } else if (!isControl(c) || (c == '\n' && lineBreaks == LineBreaks::Keep)) {
      out.append(text, i, length);
      i += length;
    } else {
      // A C1 control takes two bytes in UTF-8, so U+0085 comes out as \xc2\x85.
      for (const size_t end = i + length; i < end; ++i)
        appendEscape(out, static_cast<unsigned char>(text[i]));
    }
  }
  return out;
}

}  // namespace arbolux
