#pragma once
// Everything a pick of the scene reads, compared bit for bit: while a frame's
// key equals that of the last pick, the last pick's result still holds.
#include <cstdint>
#include <cstring>

#include "math/matrix.h"
#include "math/vector.h"

namespace arbolux {

struct PickKey {
  int mouseX = 0, mouseY = 0;
  Viewport viewport;
  Matrix4 projection, view, world;
  Vector4 eye;
  uint64_t beamsShown = 0;  // which beams the scene shows (a new set: a load, a navigation)

  bool operator==(const PickKey& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// Compared as bytes: no padding may lie between the fields.
static_assert(sizeof(PickKey) == 2 * sizeof(int) + sizeof(Viewport) + 3 * sizeof(Matrix4) +
                                     sizeof(Vector4) + sizeof(uint64_t),
              "PickKey has padding");

}  // namespace arbolux
