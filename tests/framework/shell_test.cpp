/*
 * Checks the shell's process-wide state: the close request, the performance counter with its
 * virtual mode, and the run configuration that decides where a message box goes. No fixture resets
 * this state, so a test that changes it sets it back before it ends, and later tests rely on that.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "platform/window/framework.h"
#include "platform/window/shell.h"

namespace arbolux {
namespace {

TEST(Shell, CloseRequestIsSetAndCleared) {
  clearCloseRequest();
  EXPECT_FALSE(closeRequested());
  requestClose();
  EXPECT_TRUE(closeRequested());
  clearCloseRequest();
  EXPECT_FALSE(closeRequested());
}

// Equal neighbours are allowed, since two readings can fall within the same nanosecond.
TEST(Shell, RealCounterIsMonotonicInNanoseconds) {
  EXPECT_EQ(queryPerformanceFrequency(), 1000000000);
  int64_t previous = queryPerformanceCounter();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = queryPerformanceCounter();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

// A sixtieth is 16,666,666 ticks after truncation, and sixty of those would make only 999,999,960.
// The sum must still be exactly a second, so the clock cannot simply add the truncated step.
TEST(Shell, VirtualClockAdvancesBySixtiethsOnlyWhenAdvanced) {
  const int64_t before = queryPerformanceCounter();
  setVirtualClock(true);
  EXPECT_TRUE(virtualClock());
  const int64_t start = queryPerformanceCounter();
  EXPECT_GE(start, before);
  EXPECT_EQ(queryPerformanceCounter(), start);  // no advance, no time
  advanceVirtualClock();
  EXPECT_EQ(queryPerformanceCounter() - start, 1000000000 / 60);
  for (int i = 1; i < 60; ++i) advanceVirtualClock();
  EXPECT_EQ(queryPerformanceCounter() - start, queryPerformanceFrequency());  // exactly a second
  setVirtualClock(false);
  EXPECT_FALSE(virtualClock());
  const int64_t real = queryPerformanceCounter();
  // With the virtual clock off, an advance must not set the real counter back.
  advanceVirtualClock();
  EXPECT_GE(queryPerformanceCounter(), real);
}

TEST(Shell, MessageBoxOfAnOffscreenRunGoesToStderr) {
  RunConfig offscreen;
  offscreen.offscreen = true;
  setRunConfig(offscreen);
  // Capturing has to start before the message is written and ends when the text is fetched.
  testing::internal::CaptureStderr();
  messageBox("the text", "The Caption", MB_ICONERROR);
  const std::string err = testing::internal::GetCapturedStderr();
  setRunConfig({});
  EXPECT_NE(err.find("The Caption"), std::string::npos) << err;
  EXPECT_NE(err.find("the text"), std::string::npos) << err;
}

}  // namespace
}  // namespace arbolux
