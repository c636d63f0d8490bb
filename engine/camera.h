#pragma once
// The camera through which a scene is seen: the eye is its position (in world
// coordinates; the parent's transform is ignored), it looks at lookAt, makes
// its view matrix every frame, keeps the projection the scene gives it and
// reports where a listener would be (the application feeds the sound from it).
#include <optional>

#include "engine/scene_object.h"

namespace arbolux {

// Where the listener is, as the camera reports it every update (world coordinates).
struct ListenerReport {
  Vector3 position, velocity, forward, up;
};

class Camera : public SceneObject {
 public:
  Camera();

  // Reports the listener: the eye of the current view, its displacement since
  // the last update times seconds as velocity, the forward and up axes.
  // Neither clears picked nor updates children.
  void update(float seconds) override;
  // The view matrix (look-at, left-handed); world, box and children stay as they are.
  void updateWorldMatrix(const Matrix4* parentWorld) override;
  // in x the inverse of the view matrix.
  void localToWorld(Vector4* out, const Vector4& in) const override;

  void setLookAt(const Vector4& at) { lookAt = at; }
  void setLookAt(float x, float y, float z) { lookAt = Vector4(x, y, z, 1.0f); }
  // Keeps the matrix and loads it into its scene's device, when there is one.
  void setProjection(const Matrix4& projection);
  Matrix4 getViewMatrix() const { return viewMatrix; }
  Matrix4 getProjectionMatrix() const { return projectionMatrix; }
  const ListenerReport& lastListenerReport() const { return listener_; }
  // The report of the last update, once: empty when no update came since.
  std::optional<ListenerReport> takeListenerReport();

  float fieldOfView = 0.7853982f;
  float nearPlane = 0.1f;
  float farPlane = 100.0f;
  float aspectRatio = 1.3333334f;
  Vector4 lookAt{0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 upVector{0.0f, 1.0f, 0.0f};
  Matrix4 viewMatrix;
  Matrix4 projectionMatrix;
  Vector4 previousEye{0.0f, 0.0f, 0.0f, 1.0f};

 private:
  Matrix4 inverseView_;  // kept with viewMatrix, so localToWorld does not invert each call
  ListenerReport listener_;
  bool listenerPending_ = false;
};

}  // namespace arbolux
