#include "platform/window/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace arbolux {

namespace {

// Xlib's handler types, without its headers: the display is not looked at.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// Made when the handler is installed: the handler itself only writes it.
char lostMessage[256];
size_t lostMessageLength = 0;

[[noreturn]] int displayLost(void*) {
  const ssize_t written = write(STDERR_FILENO, lostMessage, lostMessageLength);
  (void)written;  // nothing more can be done about a failed message
  _exit(kDisplayLostExitCode);
}

}  // namespace

void endProcessWhenDisplayIsLost() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL loads Xlib privately; its handler is one per process, set here
  // through the library already loaded.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
    const char* display = std::getenv("DISPLAY");
    const int length = std::snprintf(lostMessage, sizeof lostMessage,
                                     "arbolux: the connection to the X display %.100s was lost\n",
                                     display ? display : "");
    lostMessageLength = length > 0 ? static_cast<size_t>(length) : 0;
    set(displayLost);
  }
  dlclose(xlib);
}

}  // namespace arbolux
