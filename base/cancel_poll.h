#pragma once
// How a long loop sees a cancel made on another thread: it asks at every
// step, and the flag is read only every kStride asks, so asking costs next to
// nothing however many steps there are.
#include <atomic>
#include <cstdint>

namespace arbolux {

class CancelPoll {
 public:
  static constexpr uint32_t kStride = 256;

  // flag: set, from any thread, to cancel; null: never cancelled.
  explicit CancelPoll(const std::atomic<bool>* flag) : flag_(flag) {}

  // True from the first read of the flag set on, at most kStride asks after
  // it was set.
  bool cancelled() {
    if (seen_) return true;
    if (!flag_ || ++asks_ < kStride) return false;
    asks_ = 0;
    seen_ = flag_->load(std::memory_order_relaxed);
    return seen_;
  }

 private:
  const std::atomic<bool>* flag_;
  uint32_t asks_ = 0;
  bool seen_ = false;
};

}  // namespace arbolux
