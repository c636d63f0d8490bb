#pragma once
// The size a window (or an offscreen surface) is made with: what config.xml
// and the switches ask for, within what the graphics device can make and,
// for a window, what the screen can show.
#include <string>

struct SDL_Window;

namespace arbolux {

// The largest width and height; 0 on a side: no limit there.
struct SizeLimit {
  int width = 0, height = 0;
};

struct FittedSize {
  int width = 0, height = 0;
  // Empty when the request stands; else one line saying what was asked,
  // why it cannot be had and what is used instead.
  std::string note;
};

inline constexpr int kDefaultWindowWidth = 1024;
inline constexpr int kDefaultWindowHeight = 768;

// A request with a side of 0 takes the default size, as does one with a
// negative side (which is noted); then each side comes down to the device's
// limit and to the screen's.
FittedSize fitWindowSize(int width, int height, SizeLimit device, SizeLimit screen);

// The usable area of the display the window lies on (without panels and
// docks); no limit when it cannot be told.
SizeLimit screenLimit(SDL_Window* window);

}  // namespace arbolux
