#pragma once
// Fitting the orbiting view to a box: with the view's yaw and pitch kept,
// the point looked at becomes the box's centre and the distance (or the
// orthographic view's size) the smallest that shows every corner of the box
// with a margin.
#include "math/vector.h"

namespace arbolux {

struct ViewLens {
  float fieldOfView;  // vertical, radians
  float aspectRatio;  // width / height of the projection
  float nearPlane;
};

struct ViewFit {
  Vector4 lookAt;
  // Perspective: the eye's distance from lookAt at which every corner lies
  // inside the view and beyond the near plane.
  float distance = 0.0f;
  // Orthographic: the width and height of the view that holds every corner,
  // and the distance that keeps them all beyond the near plane.
  float orthoSize = 0.0f;
  float orthoDistance = 0.0f;
};

// margin > 1 leaves that much room around the box (1.05: 5 %).
ViewFit fitViewToBox(const Vector4& lo, const Vector4& hi, float yaw, float pitch,
                     const ViewLens& lens, float margin = 1.05f);

}  // namespace arbolux
