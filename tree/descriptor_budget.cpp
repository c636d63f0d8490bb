/*
 * Relaxed atomics are enough here, as the counts guard no other data.
 */
#include "tree/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>

namespace arbolux {

size_t DescriptorBudget::slotsFromLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
  return std::min<size_t>(kMost, limit.rlim_cur / 4);
}

bool DescriptorBudget::take() {
  size_t used = used_.load(std::memory_order_relaxed);
  // A failed exchange reloads used, so the limit is checked again before another try.
  while (used < slots_.load(std::memory_order_relaxed))
    if (used_.compare_exchange_weak(used, used + 1, std::memory_order_relaxed)) return true;
  return false;
}

void DescriptorBudget::lower() {
  // With 40 kept, 20 slots remain, and take() fails until fewer than 20 are in use.
  slots_.store(used_.load(std::memory_order_relaxed) / 2, std::memory_order_relaxed);
}

}  // namespace arbolux
