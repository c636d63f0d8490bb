#pragma once
// The colour sequence of the file beams: a linear congruential generator over
// a 32-bit state that starts at 1 with the process and is never seeded again,
// so every run draws the same colours in the same build order.
#include <cstdint>

namespace arbolux {

// The next value, 0 to 32767.
int beamRandom();
// The next value divided by 32767 (0 to 1).
float beamRandomUnit();
// Back to the state of a fresh process, so a test can draw the colours the
// program draws (the program itself never calls it).
void restartBeamRandom();

}  // namespace arbolux
