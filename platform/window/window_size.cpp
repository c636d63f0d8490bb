/*
 * Fits a requested size in a fixed order: default, device limit, screen limit, collecting the
 * reasons for one note on the way.
 */
#include "platform/window/window_size.h"

#include <SDL.h>

#include <algorithm>

namespace arbolux {

namespace {

std::string sizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Brings each side down to limit; true when one came down.
bool bringDown(int* width, int* height, SizeLimit limit) {
  const int w = limit.width > 0 ? std::min(*width, limit.width) : *width;
  const int h = limit.height > 0 ? std::min(*height, limit.height) : *height;
  const bool changed = w != *width || h != *height;
  *width = w;
  *height = h;
  return changed;
}

}  // namespace

FittedSize fitWindowSize(int width, int height, SizeLimit device, SizeLimit screen) {
  FittedSize fitted{width, height, {}};
  std::string subject = "the window size " + sizeText(width, height);
  std::string why;
  // Only a negative side gives a reason here; a zero side takes the default silently, and is noted
  // only if a limit then lowers it.
  if (width < 0 || height < 0) {
    why = "has a negative side";
  } else if (width == 0 || height == 0) {
    subject = "the default window size " + sizeText(kDefaultWindowWidth, kDefaultWindowHeight);
  }
  if (width <= 0 || height <= 0) {
    fitted.width = kDefaultWindowWidth;
    fitted.height = kDefaultWindowHeight;
  }
  auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : " and ") + reason; };
  if (bringDown(&fitted.width, &fitted.height, device))
    add("is more than the graphics device can make (" + sizeText(device.width, device.height) + ")");
  // Works on the size already cut to the device: 5000 x 3000 with limits 4096 x 4096 and 1920 x
  // 1080 becomes 4096 x 3000, then 1920 x 1080, with both reasons joined.
  if (bringDown(&fitted.width, &fitted.height, screen))
    add("is more than the screen can show (" + sizeText(screen.width, screen.height) + ")");
  if (!why.empty())
    fitted.note = subject + " " + why + "; using " + sizeText(fitted.width, fitted.height);
  return fitted;
}

SizeLimit screenLimit(SDL_Window* window) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  // At least 1, since a 0 would mean no limit.
  return {std::max(usable.w, 1), std::max(usable.h, 1)};
}

}  // namespace arbolux
