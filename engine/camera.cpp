#include "engine/camera.h"

#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

namespace {
// The unit vector of a direction; a zero vector stays zero.
Vector3 unit(const Vector4& v) { return vec3Normalize(v.xyz()); }
}  // namespace

Camera::Camera() {
  position_ = Vector3(0.0f, 50.0f, -15.0f);
  setOwnsUpdateWalk();
}

void Camera::update(float seconds) {
  const Vector4 eye = getWorldPosition();
  // The velocity reported is the displacement times the frame time, not a rate.
  const Vector4 velocity = (eye - previousEye) * seconds;
  Vector4 forward, up;
  directionToWorld(&forward, Vector4(0.0f, 0.0f, 1.0f));
  directionToWorld(&up, Vector4(0.0f, 1.0f, 0.0f));
  listener_ = ListenerReport{eye.xyz(), velocity.xyz(), unit(forward), unit(up)};
  listenerPending_ = true;
  previousEye = eye;
}

std::optional<ListenerReport> Camera::takeListenerReport() {
  if (!listenerPending_) return std::nullopt;
  listenerPending_ = false;
  return listener_;
}

void Camera::updateWorldMatrix(const Matrix4*) {
  viewMatrix = matrixLookAtLH(position_, lookAt.xyz(), upVector);
  inverseView_ = matrixInverse(viewMatrix);
}

void Camera::localToWorld(Vector4* out, const Vector4& in) const {
  *out = vec4Transform(in, inverseView_);
}

void Camera::setProjection(const Matrix4& projection) {
  projectionMatrix = projection;
  Device* device = scene_ ? scene_->getDevice() : nullptr;
  if (device) device->setTransform(TransformState::Projection, projectionMatrix);
}

}  // namespace arbolux
