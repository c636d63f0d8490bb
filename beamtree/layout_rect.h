#pragma once
// Direction-relative access to a LayoutRect: the along range is [minX, maxX]
// for alongX and [minY, maxY] otherwise; the cross range is the other one.
#include <algorithm>

#include "tree/layout_rect.h"

namespace arbolux {

inline float& alongMin(LayoutRect& r, bool alongX) { return alongX ? r.minX : r.minY; }
inline float& alongMax(LayoutRect& r, bool alongX) { return alongX ? r.maxX : r.maxY; }
inline float& crossMin(LayoutRect& r, bool alongX) { return alongX ? r.minY : r.minX; }
inline float& crossMax(LayoutRect& r, bool alongX) { return alongX ? r.maxY : r.maxX; }
inline float alongMin(const LayoutRect& r, bool alongX) { return alongX ? r.minX : r.minY; }
inline float alongMax(const LayoutRect& r, bool alongX) { return alongX ? r.maxX : r.maxY; }
inline float crossMin(const LayoutRect& r, bool alongX) { return alongX ? r.minY : r.minX; }
inline float crossMax(const LayoutRect& r, bool alongX) { return alongX ? r.maxY : r.maxX; }
inline float alongExtent(const LayoutRect& r, bool alongX) {
  return alongMax(r, alongX) - alongMin(r, alongX);
}
inline float crossExtent(const LayoutRect& r, bool alongX) {
  return crossMax(r, alongX) - crossMin(r, alongX);
}
inline float centreX(const LayoutRect& r) { return (r.minX + r.maxX) * 0.5f; }
inline float centreY(const LayoutRect& r) { return (r.minY + r.maxY) * 0.5f; }

// Grows r to hold s.
inline void unite(LayoutRect& r, const LayoutRect& s) {
  r.minX = std::min(r.minX, s.minX);
  r.maxX = std::max(r.maxX, s.maxX);
  r.minY = std::min(r.minY, s.minY);
  r.maxY = std::max(r.maxY, s.maxY);
}

}  // namespace arbolux
