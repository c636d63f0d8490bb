#pragma once
// Text conversions between byte strings, UTF-8 and UTF-32 code points.
#include <string>
#include <string_view>

namespace arbolux {

// Decodes UTF-8. A byte that does not begin a complete, shortest-form
// sequence of a valid code point stands for the code point of its own value
// (the lone byte 0xE4 becomes U+00E4), so byte names always show.
std::u32string decodeUtf8(std::string_view bytes);
// The length (1 to 4) of the valid, shortest-form UTF-8 sequence at bytes[i],
// its code point in *codePoint; 0 when none begins there (overlong forms,
// surrogates and values past U+10FFFF are not valid).
size_t decodeUtf8At(std::string_view bytes, size_t i, char32_t* codePoint);

// Encodes code points as UTF-8; surrogates and values above U+10FFFF become U+FFFD.
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t c);

// Each byte becomes the code point of the same unsigned value.
std::u32string widenBytes(std::string_view bytes);
// Each code point keeps its low eight bits.
std::string narrowToBytes(std::u32string_view text);

// Any byte string as valid UTF-8 for display: decodeUtf8, then encodeUtf8.
std::string displayUtf8(std::string_view bytes);

}  // namespace arbolux
