/*
 * Takes the CPU clock of the whole process and subtracts those of the threads whose names matched
 * the prefix when first seen. Each reading scans the task directory before it sums, so new threads
 * are sorted first. The excluded threads' last readings are kept between calls.
 */
#include "base/process_cpu.h"

#include <dirent.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace arbolux {
namespace {

double secondsOf(clockid_t clock, bool* ok) {
  timespec t{};
  *ok = clock_gettime(clock, &t) == 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The scheduler's CPU clock of one thread of this process, as
// pthread_getcpuclockid makes it, from the thread's id.
clockid_t threadClock(pid_t thread) {
  // The kernel's encoding of a thread clock: the complemented id above three low bits. Thread 5
  // gives -6, shifted -48, and with the low bits -42.
  return static_cast<clockid_t>((~static_cast<clockid_t>(thread) << 3) | 6);
}

}  // namespace

std::string threadName(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

ProcessCpuClock::ProcessCpuClock(std::string excludedPrefix) : prefix_(std::move(excludedPrefix)) {}

void ProcessCpuClock::findNewThreads() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return;
  while (const dirent* entry = readdir(tasks)) {
    const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
    // "." and ".." read as 0 and drop out here.
    if (thread <= 0 || !known_.insert(thread).second) continue;
    if (threadName(thread).rfind(prefix_, 0) == 0) excluded_.push_back({thread, 0.0});
  }
  closedir(tasks);
}

double ProcessCpuClock::seconds() {
  findNewThreads();
  bool ok = false;
  double total = secondsOf(CLOCK_PROCESS_CPUTIME_ID, &ok);
  for (Excluded& excluded : excluded_) {
    const double now = secondsOf(threadClock(excluded.thread), &ok);
    // An ended thread's clock fails, so its last reading stays subtracted.
    if (ok) excluded.seconds = now;
    total -= excluded.seconds;
  }
  return total;
}

}  // namespace arbolux
