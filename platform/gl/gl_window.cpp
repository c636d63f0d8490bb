/*
 * Opens an SDL window with an OpenGL context and answers for its size, full-screen state and
 * buffer swap. Creation runs in a fixed order: video driver hint, video start, context attributes,
 * window, context, version check, as each step builds on those before it. Once the window object
 * exists, a failing step returns null and the destructor releases what was made so far.
 */
#include "platform/gl/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace arbolux {

namespace {

void requestContext() {
  // SDL reads these attributes when the window and context are created, so they must be set before
  // SDL_CreateWindow; set later they would not shape this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

uint32_t windowFlags(const GlWindowOptions& options) {
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

bool offscreenDriver() {
  // The driver name is null while video is not running, which counts as not offscreen.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::create(const GlWindowOptions& options, std::string* error) {
  auto fail = [error](const std::string& what) -> std::unique_ptr<GlWindow> {
    if (error) *error = what;
    return nullptr;
  };
  // The driver is chosen when video starts; a running video subsystem keeps its own.
  if (options.offscreen && !SDL_WasInit(SDL_INIT_VIDEO))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  // SDL falls back to drawing offscreen when no window system answers; a
  // window nobody can see would leave the program running unseen.
  if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER") && offscreenDriver()) {
    const char* display = std::getenv("DISPLAY");
    return fail(std::string("no window system answers (DISPLAY ") +
                (display ? display : "is not set") + ")");
  }
  // The constructor is private, so std::make_unique cannot be used here. From this line on the
  // destructor balances the SDL_InitSubSystem above.
  std::unique_ptr<GlWindow> window(new GlWindow);
  requestContext();
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                     windowFlags(options));
  if (!window->window_) return fail(std::string("cannot create the window: ") + SDL_GetError());
  window->madeWidth_ = options.width;
  window->madeHeight_ = options.height;
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_)
    return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0)
    return fail(std::string("cannot make the OpenGL context current: ") + SDL_GetError());
  // epoxy packs the version as major * 10 + minor, so 33 means 3.3, and a context with 32 is
  // reported as 3.2. The query needs the context made current above.
  if (epoxy_gl_version() < 33)
    return fail("OpenGL 3.3 is needed, the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10));
  return window;
}

GlWindow::~GlWindow() {
  // The context goes before its window. Either may be null when create() gave up halfway.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

int GlWindow::drawableWidth() const {
  int w = 0, h = 0;
  // This is in pixels, which on a high-DPI display can exceed the window size in screen units.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GlWindow::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlWindow::fullscreen() const {
  // The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test holds for
  // both kinds of full screen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace arbolux
