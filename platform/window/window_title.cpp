#include "platform/window/window_title.h"

#include <SDL.h>

#include <clocale>
#include <string>

#include "platform/window/framework_state.h"

namespace arbolux {

namespace {

bool isAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The program keeps the C library's locale at "C" (its texts are bytes or
// UTF-8), and Xlib turns a title into the window's properties by that
// locale: in "C" every character beyond ASCII is lost. While a title is set,
// the character types are UTF-8. (setlocale is process-wide: titles are set
// on the main thread, between loads, when no scan thread compares names.)
class Utf8CharacterTypes {
 public:
  Utf8CharacterTypes() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current ? current : "C";
    switched_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  }
  ~Utf8CharacterTypes() {
    if (switched_) std::setlocale(LC_CTYPE, saved_.c_str());
  }

 private:
  std::string saved_;
  bool switched_ = false;
};

}  // namespace

void setWindowTitle(const std::string& utf8) {
  FrameworkState& fw = framework();
  if (fw.title == utf8) return;
  fw.title = utf8;
  if (!fw.window || !fw.window->sdl()) return;
  if (isAscii(utf8)) {
    SDL_SetWindowTitle(fw.window->sdl(), utf8.c_str());
    return;
  }
  Utf8CharacterTypes utf8Types;
  SDL_SetWindowTitle(fw.window->sdl(), utf8.c_str());
}

const std::string& windowTitle() { return framework().title; }

}  // namespace arbolux
