/*
 * Steps one state shared by all callers; the result is its bits 16 to 30, the higher-quality ones.
 */
#include "beamtree/beam_random.h"

namespace arbolux {

namespace {
constexpr uint32_t kStartState = 1;
uint32_t state = kStartState;
}

int beamRandom() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

float beamRandomUnit() { return static_cast<float>(beamRandom()) / 32767.0f; }

void restartBeamRandom() { state = kStartState; }

}  // namespace arbolux
