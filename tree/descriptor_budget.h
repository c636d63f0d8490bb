#pragma once
// How many folder descriptors the scanning threads may keep open for later
// (those of folders whose listings go on once a sub-folder is done), shared
// by all of them. Every thread also uses a few descriptors of its own, which
// the budget does not count.
#include <atomic>
#include <cstddef>

namespace arbolux {

class DescriptorBudget {
 public:
  // Most descriptors kept open, whatever the limit: more would hardly save
  // any reopening.
  static constexpr size_t kMost = 200;

  explicit DescriptorBudget(size_t slots) : slots_(slots) {}

  // One more descriptor may be kept; false when the budget is spent.
  bool take();
  // A kept descriptor was closed.
  void give() { used_.fetch_sub(1, std::memory_order_relaxed); }
  size_t slots() const { return slots_.load(std::memory_order_relaxed); }

 private:
  std::atomic<size_t> slots_;
  std::atomic<size_t> used_{0};
};

}  // namespace arbolux
