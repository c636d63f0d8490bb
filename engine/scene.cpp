// Scene: construction and destruction, init and reset, the frame, the input
// state. The factory is in object_factory.cpp, removal in scene_removal.cpp,
// the device side in scene_device.cpp.
#include "engine/scene.h"

#include "engine/box_object.h"
#include "engine/camera.h"
#include "render/mesh.h"

namespace arbolux {

Scene::Scene() {
  rootObject_.setScene(this);
  rootObject_.markChanged(SceneObject::kSubtree);  // its world and box are made on the first frame
  counterFrequency_ = frameCounter().frequency();
}

Scene::~Scene() {
  releaseSceneTexture();
  quadMesh_.reset();
  forgetRemovals();  // while allObjects still holds them
  clearObjectList();
  usedRenderList_.clear();
  judged_.clear();
  clearRendererList();
  // rootObject_ then releases its children.
}

void Scene::init(SceneHost* application) {
  application_ = application;
  if (!sceneTexture_) {
    if (Device* handed = application ? application->getDevice() : nullptr) setDevice(handed);
    createSceneTexture();
  }
  firstFrame_ = true;
  onInit();
  boxObject_ = static_cast<BoxObject*>(createObject(4));
  boxObject_->setVisible(false);
  boxObject_->setFrozen(true);
  camera_ = static_cast<Camera*>(createObject(2));
}

void Scene::onGuiEvent(uint32_t, int, Control*, void*) {}

void Scene::reset() {
  removals_.reserve(allObjects_.size());  // every object goes: no regrowing on the way
  rootObject_.killChildren();
  purgeRemoved();
  clearObjectList();
  clearRendererList();
  usedRenderList_.clear();
  usedRenderList_.shrink_to_fit();
  judged_.clear();
  judged_.shrink_to_fit();
  pickedInList_.clear();
  forgetRemovals();
  removals_.shrink_to_fit();  // as large as the scene was
  camera_ = nullptr;
  boxObject_ = nullptr;
  contentChanged();
}

void Scene::onInit() {}

// The base scene has no use for the input; it is let go every frame.
void Scene::render(float) {
  takeInput();
  if (!active_) return;
  if (device_ && sceneSurface_) device_->setRenderTarget(0, sceneSurface_);
  updateTimer();
  clearBackground();
  updateFade();
  updateObjects();
  updateWorldMatrices();
  buildRenderList();
  applyViewMatrix();
  drawRenderList();
  purgeRemoved();
  firstFrame_ = false;
}

Matrix4 Scene::getProjection() const {
  return camera_ ? camera_->getProjectionMatrix() : Matrix4::identity();
}

void Scene::setKey(uint32_t virtualKey, bool down) {
  if (virtualKey >= keys_.size()) return;
  keys_[virtualKey] = down;
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.virtualKey = virtualKey;
  event.down = down;
  input_.push_back(event);
}

void Scene::setMouse(bool left, bool right, bool middle, bool side1, bool side2, int, int x,
                     int y) {
  mouseLeft_ = left;
  mouseRight_ = right;
  mouseMiddle_ = middle;
  mouseSide1_ = side1;
  mouseSide2_ = side2;
  mouseX_ = x;
  mouseY_ = y;
  InputEvent event;
  event.left = left;
  event.right = right;
  event.middle = middle;
  event.x = x;
  event.y = y;
  input_.push_back(event);
}

const std::vector<Scene::InputEvent>& Scene::takeInput() {
  takenInput_.swap(input_);
  input_.clear();
  return takenInput_;
}

}  // namespace arbolux
