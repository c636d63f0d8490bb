#pragma once
// Text bound for a terminal or a log. Names and paths are the file system's
// bytes and may hold what a terminal acts on (escape sequences, line breaks,
// C1 controls); those are written as visible escapes instead.
#include <string>
#include <string_view>

namespace arbolux {

enum class LineBreaks { Escape, Keep };

// Every control character (U+0000 to U+001F, U+007F, U+0080 to U+009F) and
// every byte that is not part of valid UTF-8 becomes an escape: \e, \n, \r,
// \t, else \xNN for each of its bytes. Everything else, backslashes included,
// is kept. With LineBreaks::Keep '\n' stays: for whole texts whose own lines
// must show, when the names inside them cannot be told apart.
std::string escapeControls(std::string_view text, LineBreaks lineBreaks = LineBreaks::Escape);

}  // namespace arbolux
