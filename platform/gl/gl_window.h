#pragma once
// An SDL window with an OpenGL 3.3 core context (depth buffer, double
// buffered). Offscreen runs use SDL's offscreen video driver (EGL).
#include <memory>
#include <string>

struct SDL_Window;

namespace arbolux {

struct GlWindowOptions {
  std::string title;
  int width = 1024, height = 768;
  bool fullscreen = false;  // desktop full screen
  bool resizable = true;
  bool hidden = false;
  bool offscreen = false;   // force SDL's offscreen driver
};

class GlWindow {
 public:
  // Null with a reason when no window or context can be made.
  static std::unique_ptr<GlWindow> create(const GlWindowOptions& options, std::string* error);
  ~GlWindow();
  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  void swap();
  int drawableWidth() const;
  int drawableHeight() const;
  // The size the window was made with. SDL's offscreen driver keeps the
  // surface of that size whatever the window is resized to later.
  int madeWidth() const { return madeWidth_; }
  int madeHeight() const { return madeHeight_; }
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int madeWidth_ = 0, madeHeight_ = 0;
};

// True when a display can be reached (an X or Wayland display is set).
bool displayAvailable();

}  // namespace arbolux
