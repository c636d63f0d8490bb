#include "tree/descriptor_budget.h"

namespace arbolux {

bool DescriptorBudget::take() {
  size_t used = used_.load(std::memory_order_relaxed);
  while (used < slots_.load(std::memory_order_relaxed))
    if (used_.compare_exchange_weak(used, used + 1, std::memory_order_relaxed)) return true;
  return false;
}

}  // namespace arbolux
