#pragma once
// The state of the beam-tree scene's orbiting view: the eye circles
// currentLookAt at distance, turned by yaw and pitch; every frame the current
// values approach their targets, which the mouse and the commands set.
#include "math/vector.h"

namespace arbolux {

struct OrbitView {
  float distance = 0.0f, yaw = 0.0f, pitch = 0.0f;
  float targetDistance = 0.0f, targetYaw = 0.0f, targetPitch = 0.0f;
  Vector4 currentLookAt{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 targetLookAt{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};  // placed from the current values each frame
  float speed = 12.0f;                  // each frame: elapsed * speed of the way (at most all)
  float pitchSensitivity = 2.0943952f;  // pitch change of a drag over the full height

  // Drags in progress and the pointer where they were last seen.
  bool leftDragging = false, rightDragging = false;
  float lastMouseX = 0.0f, lastMouseY = 0.0f;
  float lastZoomY = 0.0f;
};

}  // namespace arbolux
