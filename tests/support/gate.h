#pragma once
// Steps two threads take in turn: one opens step n, the other waits for it,
// so a test can hold a load at a known point without sleeping.
#include <condition_variable>
#include <mutex>

namespace fixtures {

class Gate {
 public:
  void open(int step) {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_ = step;
    changed_.notify_all();
  }
  void waitFor(int step) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return opened_ >= step; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int opened_ = 0;
};

}  // namespace fixtures
