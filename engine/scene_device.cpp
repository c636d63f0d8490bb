// The device side of a scene: its render-target texture, the device
// notifications, the light, the background and the view transform. Every
// call works without a device (window-less runs) and does nothing then.
#include "engine/camera.h"
#include "engine/list_drawer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"
#include "render/mesh.h"

namespace arbolux {

namespace {
constexpr Color kBackground = 0x00C6E2FF;
constexpr Color kAmbient = 0xFF787878;
}  // namespace

// No texture for a size of 0 or without a device; the drawing steps are then
// skipped (targetMissing) until a device reset makes one.
void Scene::createSceneTexture() {
  if (!device_ || !application_) return;
  const int width = application_->getWidth(), height = application_->getHeight();
  if (width <= 0 || height <= 0) return;
  std::shared_ptr<Texture> texture = device_->createRenderTargetTexture(width, height);
  if (!texture) return;
  sceneSurface_ = device_->surfaceOf(texture);
  sceneTexture_ = std::move(texture);
}

// The kept picture lives in device memory too and goes with it.
void Scene::releaseSceneTexture() {
  sceneSurface_.reset();
  sceneTexture_.reset();
  releasePicture();
}

void Scene::setDevice(Device* device) {
  if (listDrawer && device != device_) listDrawer->forgetDevice();
  device_ = device;
  for (const auto& renderer : renderers_) renderer->setDevice(device);
}

// A reset without a device keeps the one the scene has.
int Scene::onResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user) {
  for (const auto& renderer : renderers_) {
    if (device) renderer->setDevice(device);
    renderer->onResetDevice(device, backBuffer, user);
  }
  if (device && device != device_ && listDrawer) listDrawer->forgetDevice();
  if (device) device_ = device;
  if (!sceneTexture_) createSceneTexture();
  return 0;
}

void Scene::onLostDevice(void* user) {
  for (const auto& renderer : renderers_) renderer->onLostDevice(user);
  releaseSceneTexture();
}

// The device goes away: nothing of it may be kept (the quad is made again by
// the next drawFaded, the next device comes with the next reset).
void Scene::onDestroyDevice(void* user) {
  for (const auto& renderer : renderers_) renderer->onDestroyDevice(user);
  releaseSceneTexture();
  quadMesh_.reset();
  quadCreated_ = false;
  setDevice(nullptr);
}

void Scene::setUpLight(Vector4 direction) {
  if (!device_) return;
  device_->setRenderState(RenderState::Ambient, kAmbient);
  Light light;
  light.type = LightType::Directional;
  light.diffuse = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
  light.specular = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
  light.ambient = ColorValue{};
  light.range = 1000.0f;
  light.direction = vec3Normalize(direction.xyz());
  device_->setRenderState(RenderState::SpecularEnable, 1);
  device_->setLight(0, light);
  device_->lightEnable(0, true);
}

void Scene::clearBackground() {
  if (!device_ || targetMissing()) return;
  device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBackground, 1.0f, 0);
}

void Scene::applyViewMatrix() {
  if (device_ && camera_) device_->setTransform(TransformState::View, camera_->getViewMatrix());
}

}  // namespace arbolux
