// The size a window is made with: the request within the device's and the
// screen's limits, said in one line when it had to change.
#include "platform/window/window_size.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

// Each side is cut on its own: 1600 x 1000 on a 1280 x 1024 screen becomes 1280 x 1000, without
// keeping the proportions.
TEST(WindowSize, RequestsBeyondTheLimitsComeDownAndAreSaidOnce) {
  // A limit of 0 x 0 means there is no screen to fit, as in an offscreen run; the device's limit
  // still holds.
  const SizeLimit device{16384, 16384}, screen{1280, 1024}, none{};
  struct Case {
    const char* name;
    int width, height;
    SizeLimit screen;
    int fittedWidth, fittedHeight;
    const char* note;  // "" when the request stands
  };
  // A zero or negative side replaces both sides with the default, so 640 x 0 gives 1024 x 768.
  // Zero counts as no request and is not mentioned; a negative side is. The default has to fit too
  // and is cut to 800 x 600 on a small screen. A request beyond both limits names both in a single
  // note.
  const Case cases[] = {
      {"fits", 800, 600, screen, 800, 600, ""},
      {"the screen exactly", 1280, 1024, screen, 1280, 1024, ""},
      {"no request", 0, 0, screen, 1024, 768, ""},
      {"half a request", 640, 0, screen, 1024, 768, ""},
      {"negative", -5, -7, screen, 1024, 768,
       "the window size -5 x -7 has a negative side; using 1024 x 768"},
      {"one side negative", 640, -1, none, 1024, 768,
       "the window size 640 x -1 has a negative side; using 1024 x 768"},
      {"offscreen, beyond the device", 1000000, 600, none, 16384, 600,
       "the window size 1000000 x 600 is more than the graphics device can make "
       "(16384 x 16384); using 16384 x 600"},
      {"offscreen, at the device's limit", 16384, 16384, none, 16384, 16384, ""},
      {"a window beyond the screen", 1600, 1000, screen, 1280, 1000,
       "the window size 1600 x 1000 is more than the screen can show (1280 x 1024); "
       "using 1280 x 1000"},
      {"a window beyond both", 2147483647, 768, screen, 1280, 768,
       "the window size 2147483647 x 768 is more than the graphics device can make "
       "(16384 x 16384) and is more than the screen can show (1280 x 1024); using 1280 x 768"},
      {"the default beyond a small screen", 0, 0, SizeLimit{800, 600}, 800, 600,
       "the default window size 1024 x 768 is more than the screen can show (800 x 600); "
       "using 800 x 600"},
  };
  for (const Case& c : cases) {
    const FittedSize fitted = fitWindowSize(c.width, c.height, device, c.screen);
    EXPECT_EQ(fitted.width, c.fittedWidth) << c.name;
    EXPECT_EQ(fitted.height, c.fittedHeight) << c.name;
    EXPECT_EQ(fitted.note, c.note) << c.name;
  }
}

}  // namespace
}  // namespace arbolux
