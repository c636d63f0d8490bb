#pragma once
// A small hidden window with a GL context for the GL tests: on the display
// when there is one, else on SDL's offscreen driver.
#include <memory>
#include <string>

#include "platform/gl/gl_window.h"

namespace arbolux::test {

inline std::unique_ptr<GlWindow> makeTestGlWindow(const std::string& title, int width, int height,
                                                  std::string* error) {
  GlWindowOptions options;
  options.title = title;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.offscreen = !displayAvailable();
  return GlWindow::create(options, error);
}

}  // namespace arbolux::test
