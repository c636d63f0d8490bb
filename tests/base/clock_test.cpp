// The frame clock: the real counter, and the virtual one of scripted runs.
#include "base/clock.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

TEST(Clock, RealCounterIsMonotonicInNanoseconds) {
  EXPECT_EQ(queryPerformanceFrequency(), 1000000000);
  int64_t previous = queryPerformanceCounter();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = queryPerformanceCounter();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(Clock, VirtualClockAdvancesBySixtiethsOnlyWhenAdvanced) {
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
  advanceVirtualClock();
  takeBackVirtualClock();  // a frame that did not count
  EXPECT_EQ(queryPerformanceCounter() - start, queryPerformanceFrequency());
  setVirtualClock(false);
  EXPECT_FALSE(virtualClock());
  const int64_t real = queryPerformanceCounter();
  advanceVirtualClock();
  takeBackVirtualClock();
  EXPECT_GE(queryPerformanceCounter(), real);
}

// Taken back before any advance, the clock stays where it started.
TEST(Clock, TakingBackWithoutAnAdvanceKeepsTheStart) {
  setVirtualClock(true);
  const int64_t start = queryPerformanceCounter();
  takeBackVirtualClock();
  EXPECT_EQ(queryPerformanceCounter(), start);
  setVirtualClock(false);
}

}  // namespace
}  // namespace arbolux
