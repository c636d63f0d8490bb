// The scene's frame timer on a counter the test moves.
#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

struct TimerCase {
  const char* name;
  int64_t frequency;
  int64_t counts;  // between the two renders
  float expected;
};

TEST(FrameTimer, MeasuresTheFrameAndCapsIt) {
  // The expected time is counts over frequency, at most 0.033: 50 / 1000 gives 0.05 and is capped.
  // Results that are not finite become 0.033 too, even minus infinity, while a finite negative
  // time passes through unchanged.
  const TimerCase cases[] = {
      {"10 ms", 1000, 10, 0.01f},
      {"33 ms", 1000, 33, 0.033f},
      {"50 ms", 1000, 50, 0.033f},
      {"fine counter", 1000000000, 16666667, 0.016666667f},
      {"no frequency: infinite", 0, 10, 0.033f},
      {"no frequency, no time: not a number", 0, 0, 0.033f},
      {"no frequency, backwards: infinite", 0, -10, 0.033f},
      {"counter went back", 1000, -5, -0.005f},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::ManualCounter counter(c.frequency);
    test::TestScene scene;
    scene.render(0.5f);
    EXPECT_EQ(scene.getFrameSeconds(), 0.0f);  // the first frame only takes a reading
    counter.advance(c.counts);
    scene.render(0.5f);
    EXPECT_EQ(scene.getFrameSeconds(), c.expected);
  }
}

TEST(FrameTimer, InitRestartsTheMeasurementAndScenesKeepTheirOwnTime) {
  test::ManualCounter counter;
  test::FakeHost host;
  test::TestScene first, second;
  first.render(0);
  counter.advance(10);
  // The second scene starts at count 10 and next renders at 30, right after the first one; with a
  // shared reading it would measure 0 instead of 0.02.
  second.render(0);
  first.render(0);
  counter.advance(20);
  first.render(0);
  second.render(0);
  EXPECT_EQ(first.getFrameSeconds(), 0.02f);
  EXPECT_EQ(second.getFrameSeconds(), 0.02f);

  first.init(&host);
  counter.advance(5);
  // The first render after init only takes a reading, so the next one measures 5 counts and not
  // 10.
  first.render(0);
  EXPECT_EQ(first.getFrameSeconds(), 0.02f);  // the value of the frame before init
  counter.advance(5);
  first.render(0);
  EXPECT_EQ(first.getFrameSeconds(), 0.005f);
}

}  // namespace
}  // namespace arbolux
