// The figures of --stats: medians, the 95th percentile, the line's format,
// and the CPU clock that leaves the GL driver's rasterizer threads out.
#include "base/frame_stats.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "base/process_cpu.h"

namespace arbolux {
namespace {

struct SummaryCase {
  std::vector<double> values;
  double median, p95;
};

TEST(FrameStats, MedianAndNearestRankPercentile) {
  const SummaryCase cases[] = {
      {{}, 0.0, 0.0},
      {{7.0}, 7.0, 7.0},
      {{3.0, 1.0}, 2.0, 3.0},
      {{5.0, 1.0, 4.0}, 4.0, 5.0},
      // Twenty values 1..20: the 95th percentile is the 19th.
      {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10.5, 19.0},
  };
  for (const SummaryCase& c : cases) {
    EXPECT_DOUBLE_EQ(median(c.values), c.median) << c.values.size();
    EXPECT_DOUBLE_EQ(percentile(c.values, 0.95), c.p95) << c.values.size();
  }
}

TEST(FrameStats, TheLineLeavesTheFirstFrameOut) {
  FrameStats stats;
  stats.add({5000.0, 4000.0, 900.0, 1000000, 100000});  // the load's frame
  stats.add({2.0, 1.0, 10.0, 14, 0});
  stats.add({4.0, 1.5, 30.0, 14, 0});
  stats.add({3.0, 0.5, 20.0, 2, 0});
  EXPECT_EQ(stats.line(),
            "frames 3, median 3.00 ms, p95 4.00 ms, max 4.00 ms, cpu 1.00 ms, triangles 14, "
            "beams 0, rest -");
  EXPECT_EQ(stats.pickLine(), "pick median 20.0 us, p95 30.0 us, max 30.0 us");
  EXPECT_EQ(FrameStats().line(),
            "frames 0, median 0.00 ms, p95 0.00 ms, max 0.00 ms, cpu 0.00 ms, triangles 0, "
            "beams 0, rest -");
}

// The rest is the last interval from a change of the view to its complete
// picture; a change not yet complete shows "rest -".
TEST(FrameStats, RestIsTheLastIntervalFromAChangeToItsCompletePicture) {
  FrameStats stats;
  const auto rest = [&stats] {
    const std::string line = stats.line();
    return line.substr(line.rfind(", ") + 2);
  };
  EXPECT_EQ(rest(), "rest -");
  stats.restEnds(5.0);  // nothing began
  EXPECT_EQ(rest(), "rest -");
  stats.restBegins(10.0);
  stats.restBegins(11.0);  // the view changed again
  EXPECT_EQ(rest(), "rest -");
  stats.restEnds(12.5);
  EXPECT_EQ(rest(), "rest 1500.00 ms");
  stats.restEnds(20.0);  // no change since: the interval stays
  EXPECT_EQ(rest(), "rest 1500.00 ms");
  stats.restBegins(30.0);
  EXPECT_EQ(rest(), "rest -");
  stats.restEnds(30.25);
  EXPECT_EQ(rest(), "rest 250.00 ms");
}

TEST(FrameStats, PickTimesAddUpUntilTaken) {
  FrameStats stats;
  stats.addPickTime(3.0);
  stats.addPickTime(4.5);
  EXPECT_DOUBLE_EQ(stats.takePickTime(), 7.5);
  EXPECT_DOUBLE_EQ(stats.takePickTime(), 0.0);
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A thread named like a rasterizer spins for a while: the clock that leaves
// such threads out does not see its time, the one that keeps them does.
TEST(ProcessCpuClock, LeavesOutTheThreadsOfThePrefix) {
  std::atomic<int> step{0};
  double spun = 0.0;
  std::thread worker([&] {
    pthread_setname_np(pthread_self(), "rasterizer-7");
    step = 1;
    while (step != 2) std::this_thread::yield();
    const double start = threadSeconds();
    volatile double sink = 0.0;
    while (threadSeconds() - start < 0.2) sink = sink + 1.0;
    spun = threadSeconds() - start;
    step = 3;
    while (step != 4) std::this_thread::yield();
  });
  while (step != 1) std::this_thread::yield();
  ProcessCpuClock without("rasterizer-"), with("no-such-thread-");
  const double without0 = without.seconds(), with0 = with.seconds();
  step = 2;
  while (step != 3) std::this_thread::yield();
  const double withoutGrew = without.seconds() - without0, withGrew = with.seconds() - with0;
  step = 4;
  worker.join();
  // This thread waited (yielding) meanwhile; the worker's time is the difference.
  EXPECT_GT(withGrew - withoutGrew, 0.9 * spun);
  EXPECT_LT(withGrew - withoutGrew, 1.1 * spun);
}

}  // namespace
}  // namespace arbolux
