#pragma once
// Sums that hold at the end of the range instead of overflowing.
#include <cstdint>
#include <limits>

namespace arbolux {

// a + b, held at the end of the range instead of overflowing.
inline int64_t addSaturated(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace arbolux
