#pragma once
// How many folder descriptors the scanning threads may keep open for later
// (those of folders whose listings go on once a sub-folder is done), shared
// by all of them. Every thread also uses a few descriptors of its own, which
// the budget does not count. The budget is a share of the soft limit on open
// descriptors, and it is lowered when opening a descriptor fails for want of
// descriptors (the rest of the process uses more than the share assumes).
#include <atomic>
#include <cstddef>

namespace arbolux {

class DescriptorBudget {
 public:
  // Most descriptors kept open, whatever the limit: more would hardly save
  // any reopening.
  static constexpr size_t kMost = 200;

  explicit DescriptorBudget(size_t slots) : slots_(slots) {}
  // A quarter of the soft RLIMIT_NOFILE, at most kMost.
  static size_t slotsFromLimit();

  // One more descriptor may be kept; false when the budget is spent.
  bool take();
  // A kept descriptor was closed.
  void give() { used_.fetch_sub(1, std::memory_order_relaxed); }
  // Opening failed for want of descriptors: from now on only half of those
  // kept now may be kept (the caller then closes its kept ones).
  void lower();
  size_t slots() const { return slots_.load(std::memory_order_relaxed); }

 private:
  std::atomic<size_t> slots_;
  std::atomic<size_t> used_{0};
};

}  // namespace arbolux
