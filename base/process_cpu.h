#pragma once
// CPU time of this process: every thread's (also of threads that ended), less
// that of the threads whose name begins with a given prefix, such as the GL
// driver's own rasterizer threads ("llvmpipe-0", ...), which do on this
// machine what a graphics card does elsewhere. Linux: the threads are found
// in /proc/self/task, their names in its comm files, and their times read
// from their CPU clocks (nanoseconds, where /proc's stat files count ticks).
#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace arbolux {

class ProcessCpuClock {
 public:
  explicit ProcessCpuClock(std::string excludedPrefix);
  // Seconds since the process began; each call looks for new threads.
  double seconds();

 private:
  void findNewThreads();
  struct Excluded {
    pid_t thread;
    double seconds;  // the last reading (kept once the thread has ended)
  };
  std::string prefix_;
  std::unordered_set<pid_t> known_;
  std::vector<Excluded> excluded_;
};

// The name of thread tid of this process ("" when it is gone).
std::string threadName(pid_t tid);

}  // namespace arbolux
