/*
 * Unpacks 0xAARRGGBB colours into floats and copies float bits to and from integers with memcpy,
 * since a pointer cast would break aliasing rules.
 */
#include "render/render_types.h"

#include <cstring>

namespace arbolux {

ColorValue colorValueFromArgb(Color argb) {
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  return ColorValue{channel(16), channel(8), channel(0), channel(24)};
}

uint32_t floatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float bitsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace arbolux
