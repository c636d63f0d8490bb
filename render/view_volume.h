#pragma once
// The view volume against which spheres in world space are judged (see
// render/draw_detail.h). A sphere wholly on the outer side of one of the six
// clip planes of view x projection cannot give a fragment, whatever the
// projection (perspective or orthographic); the footprint of a sphere on the
// viewport decides whether a coarser geometry looks the same. Row vectors,
// p_clip = p x view x projection, visible where -w <= x <= w, -w <= y <= w
// and 0 <= z <= w.
#include <cstdint>

#include "math/matrix.h"

namespace arbolux {

struct BoundingSphere {
  double centre[3] = {0, 0, 0};
  double radius = 0;
};

class ViewVolume {
 public:
  // The view volume of view x projection on a viewport of the given size.
  // Nothing can be judged (judges() is false) when a matrix has a non-finite
  // entry or their product is singular (the zero projection of the first
  // frames, a collapsed view).
  void set(const Matrix4& view, const Matrix4& projection, int viewportWidth,
           int viewportHeight);
  bool judges() const { return valid_; }

  // True when no point of the sphere lies in the view volume (with a margin
  // for the rounding of the vertex stage, so this never drops a visible sphere).
  bool outside(const BoundingSphere& sphere) const;
  // An upper bound of the sphere's extent on the viewport in pixels, the larger
  // of its width and height; infinite when the sphere reaches the eye plane or
  // the viewport is empty.
  double footprintPixels(const BoundingSphere& sphere) const;

 private:
  bool valid_ = false;
  double planes_[6][4] = {};   // a, b, c, d with |(a, b, c)| = 1, inside where >= 0
  double columns_[3][4] = {};  // the x, y and w columns of view x projection
  double halfWidth_ = 0, halfHeight_ = 0;  // viewport pixels per unit of x/w, y/w
};

}  // namespace arbolux
