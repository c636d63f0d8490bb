// The orbiting view of the beam-tree scene: turning, zooming and centring from
// mouse and keys, the smooth approach of the view to its targets, and the
// smooth blend between the two projections.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/beam_tree_scene.h"
#include "app/view_fit.h"
#include "beamtree/shown_beam_world.h"
#include "beamtree/shown_beams.h"
#include "engine/camera.h"
#include "ui/message.h"

namespace arbolux {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinDistance = 7.0f;
constexpr float kMinOrthoSize = 5.0f;
constexpr float kOrthoZoomDistance = 25.0f;
constexpr float kZoomRate = 5.0f;
// A value this near its target is the target: toward 0 the steps would go
// on through ever smaller numbers for hundreds of frames.
constexpr float kNegligible = 1e-20f;

// One step of the way toward target, t of what is left; changed says whether
// it moved. The steps come ever closer until one changes nothing: there the
// value rests (a few units in the last place short of the target, perhaps).
float approach(float value, float target, float t, bool* changed) {
  float next = value + (target - value) * t;
  if (std::fabs(next - target) < kNegligible) next = target;
  *changed = *changed || next != value;
  return next;
}

constexpr float kWheelStep = 0.85f;  // a notch toward the view: 15 % nearer (or smaller)

}  // namespace

// Every pointer event since the last frame is a step of the drags, as if
// each had had a frame of its own (a drag that began and ended between two
// frames turns the view by its whole length); without any, the current state
// is one step, as it always was. A press of the space bar centres even when
// it was let go before the frame.
void RevivavoDcene::updateView(float e) {
  bool pointerMoved = false;
  for (const InputEvent& event : takeInput()) {
    if (event.kind == InputEvent::Kind::Pointer) {
      pointerMoved = true;
      turnWithLeftDrag(event.left, event.x, event.y);
      zoomWithRightDrag(event.right, event.y, e);
    } else if (event.virtualKey == VK_SPACE && event.down && !searchOpen_) {
      centreOnSelection(true);  // in the open search field a space is text
    }
  }
  if (!pointerMoved) {
    turnWithLeftDrag(mouseLeft_, mouseX_, mouseY_);
    zoomWithRightDrag(mouseRight_, mouseY_, e);
  }
  centreOnSelection(keys_[VK_SPACE] && !searchOpen_);
  view.targetYaw += turnPerFrame;
  approachTargets(e);
  placeEye();
}

// The first step of a drag only records the position. Half the width turns
// by pi, the full height tilts by pitchSensitivity.
void RevivavoDcene::turnWithLeftDrag(bool left, int pointerX, int pointerY) {
  const float x = static_cast<float>(pointerX), y = static_cast<float>(pointerY);
  if (!view.leftDragging && left) {
    view.lastMouseX = x;
    view.lastMouseY = y;
    view.leftDragging = true;
  } else if (view.leftDragging && !left) {
    view.leftDragging = false;
  } else if (view.leftDragging && left) {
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
void RevivavoDcene::zoomWithRightDrag(bool right, int pointerY, float e) {
  const float y = static_cast<float>(pointerY);
  if (!view.rightDragging && right) {
    view.rightDragging = true;
    view.lastZoomY = y;
  } else if (view.rightDragging && !right) {
    view.rightDragging = false;
  } else if (view.rightDragging && right) {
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
void RevivavoDcene::centreOnSelection(bool pressed) {
  Vector4 at;
  if (pressed && selectedNode != FileTree::kNone && entryPosition(selectedNode, &at)) {
    view.targetLookAt = at;
    keys_[VK_SPACE] = false;
  }
}

// Once a step changes nothing the view rests where it is, until a target
// changes (a longer frame, a larger step, would move it by a unit in the
// last place and draw the beams again for nothing).
void RevivavoDcene::approachTargets(float e) {
  if (viewSettled()) return;
  const float t = std::min(e * view.speed, 1.0f);
  bool changed = false;
  view.distance = approach(view.distance, view.targetDistance, t, &changed);
  view.yaw = approach(view.yaw, view.targetYaw, t, &changed);
  view.pitch = approach(view.pitch, view.targetPitch, t, &changed);
  Vector4& at = view.currentLookAt;
  const Vector4& target = view.targetLookAt;
  at.x = approach(at.x, target.x, t, &changed);
  at.y = approach(at.y, target.y, t, &changed);
  at.z = approach(at.z, target.z, t, &changed);
  at.w = approach(at.w, target.w, t, &changed);
  settled_.view = !changed;
  settled_.distance = view.targetDistance;
  settled_.yaw = view.targetYaw;
  settled_.pitch = view.targetPitch;
  settled_.lookAt = target;
}

bool RevivavoDcene::viewSettled() const {
  const Vector4 &at = settled_.lookAt, &target = view.targetLookAt;
  return settled_.view && settled_.distance == view.targetDistance &&
         settled_.yaw == view.targetYaw && settled_.pitch == view.targetPitch &&
         at.x == target.x && at.y == target.y && at.z == target.z && at.w == target.w;
}

bool RevivavoDcene::projectionSettled() const {
  return settled_.projection &&
         std::memcmp(&settled_.projectionTarget, &projection, sizeof(Matrix4)) == 0;
}

bool RevivavoDcene::animating() const { return Scene::animating() || (active_ && !viewAtRest()); }

bool RevivavoDcene::viewAtRest() const { return viewSettled() && projectionSettled(); }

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

// The blend rests as the view does.
void RevivavoDcene::updateProjection(float e) {
  if (!projectionSettled()) {
    const float t = std::min(e * projectionSpeed, 1.0f);
    bool changed = false;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        float& shown = displayedProjection.m[row][col];
        shown = approach(shown, projection.m[row][col], t, &changed);
      }
    settled_.projection = !changed;
    settled_.projectionTarget = projection;
  }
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

void RevivavoDcene::fitView() {
  const ShownBeams* beams = shownBeams();
  if (!beams || !camera_) return;
  Vector4 lo, hi;
  if (!drawnWorldBox(*beams, files(), shownRoot(), &lo, &hi)) return;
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

bool RevivavoDcene::entryPosition(FileTree::Index entry, Vector4* position) const {
  const FileTree::Index top = shownRoot();
  if (top == FileTree::kNone || entry < top || entry >= files().end(top)) return false;
  const Matrix4 world = entryWorld(files(), top, entry);
  *position = vec4Transform(Vector4(0.0f, 0.0f, 0.0f, 1.0f), world);
  return true;
}

}  // namespace arbolux
