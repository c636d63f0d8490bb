// The orbiting view of the beam-tree scene: turning, zooming and centring from
// mouse and keys, the smooth approach of the view to its targets, and the
// smooth blend between the two projections.
#include <algorithm>

#include <cmath>

#include "app/beam_tree_scene.h"
#include "app/view_fit.h"
#include "beamtree/shown_root.h"
#include "engine/camera.h"
#include "ui/message.h"

namespace arbolux {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinDistance = 7.0f;
constexpr float kMinOrthoSize = 5.0f;
constexpr float kOrthoZoomDistance = 25.0f;
constexpr float kZoomRate = 5.0f;
constexpr float kWheelStep = 0.85f;  // a notch toward the view: 15 % nearer (or smaller)

}  // namespace

void RevivavoDcene::updateView(float e) {
  turnWithLeftDrag();
  zoomWithRightDrag(e);
  centreOnSelection();
  approachTargets(e);
  placeEye();
}

// The first frame of a drag only records the position. Half the width turns
// by pi, the full height tilts by pitchSensitivity.
void RevivavoDcene::turnWithLeftDrag() {
  const float x = static_cast<float>(mouseX_), y = static_cast<float>(mouseY_);
  if (!view.leftDragging && mouseLeft_) {
    view.lastMouseX = x;
    view.lastMouseY = y;
    view.leftDragging = true;
  } else if (view.leftDragging && !mouseLeft_) {
    view.leftDragging = false;
  } else if (view.leftDragging && mouseLeft_) {
    const int halfWidth = application_ ? application_->getWidth() / 2 : 0;
    const int height = application_ ? application_->getHeight() : 0;
    // A width below 2 or a height of 0 would make the targets infinite: no turn.
    if (halfWidth != 0 && height != 0) {
      view.targetYaw += (x - view.lastMouseX) / static_cast<float>(halfWidth) * kPi;
      view.targetPitch +=
          (y - view.lastMouseY) / static_cast<float>(height) * view.pitchSensitivity;
    }
    view.lastMouseX = x;
    view.lastMouseY = y;
  }
}

// Moving up zooms in: the distance in perspective, the view size in orthographic.
void RevivavoDcene::zoomWithRightDrag(float e) {
  const float y = static_cast<float>(mouseY_);
  if (!view.rightDragging && mouseRight_) {
    view.rightDragging = true;
    view.lastZoomY = y;
  } else if (view.rightDragging && !mouseRight_) {
    view.rightDragging = false;
  } else if (view.rightDragging && mouseRight_) {
    const float d = (view.lastZoomY - y) * e * kZoomRate;
    if (perspective) {
      view.targetDistance = std::max(view.targetDistance - d, kMinDistance);
    } else {
      view.targetDistance = kOrthoZoomDistance;
      setOrthoSize(orthoSize - d);
    }
    view.lastZoomY = y;
  }
}

// Once per press, and only on a node: without one the key stays down.
void RevivavoDcene::centreOnSelection() {
  if (keys_[VK_SPACE] && selectedNode) {
    view.targetLookAt = selectedNode->getWorldPosition();
    keys_[VK_SPACE] = false;
  }
}

void RevivavoDcene::approachTargets(float e) {
  const float t = std::min(e * view.speed, 1.0f);
  view.distance += (view.targetDistance - view.distance) * t;
  view.yaw += (view.targetYaw - view.yaw) * t;
  view.pitch += (view.targetPitch - view.pitch) * t;
  view.currentLookAt += (view.targetLookAt - view.currentLookAt) * t;
}

// The eye orbits currentLookAt at distance.
void RevivavoDcene::placeEye() {
  const Vector4& at = view.currentLookAt;
  const Matrix4 m = matrixRotationYawPitchRoll(view.yaw, view.pitch, 0.0f) *
                    matrixTranslation(at.x, at.y, at.z);
  view.eye = vec4Transform(Vector4(0.0f, 0.0f, -view.distance, 1.0f), m);
  if (camera_) {
    camera_->setPosition(view.eye);
    camera_->setLookAt(view.currentLookAt);
  }
}

void RevivavoDcene::updateProjection(float e) {
  const float t = std::min(e * projectionSpeed, 1.0f);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      displayedProjection.m[row][col] +=
          (projection.m[row][col] - displayedProjection.m[row][col]) * t;
  if (camera_) camera_->setProjection(displayedProjection);
}

void RevivavoDcene::setOrthoSize(float size) {
  orthoSize = std::max(size, kMinOrthoSize);
  if (camera_)
    orthoProjection = matrixOrthoLH(orthoSize, orthoSize, camera_->nearPlane, camera_->farPlane);
  projection = orthoProjection;
}

// By the same factor every notch, within the limits of the zoom by dragging.
void RevivavoDcene::zoomByWheel(int wheelDelta) {
  const float factor = std::pow(kWheelStep, static_cast<float>(wheelDelta) / 120.0f);
  if (perspective) {
    view.targetDistance = std::max(view.targetDistance * factor, kMinDistance);
  } else {
    view.targetDistance = kOrthoZoomDistance;
    setOrthoSize(orthoSize * factor);
  }
}

// The matrices are made first: a tree just gone into has not been placed in
// a frame yet.
void RevivavoDcene::fitView() {
  TreeNode* root = shownRoot();
  if (!root || !camera_) return;
  updateWorldMatrices();
  Vector4 lo, hi;
  if (!drawnWorldBox(*root, &lo, &hi)) return;
  const ViewLens lens{camera_->fieldOfView, camera_->aspectRatio, camera_->nearPlane};
  const ViewFit fit = fitViewToBox(lo, hi, view.targetYaw, view.targetPitch, lens);
  view.targetLookAt = fit.lookAt;
  if (perspective) {
    view.targetDistance = std::max(fit.distance, kMinDistance);
  } else {
    view.targetDistance = std::max(fit.orthoDistance, kOrthoZoomDistance);
    setOrthoSize(fit.orthoSize);
  }
}

}  // namespace arbolux
