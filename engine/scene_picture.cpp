// The kept picture: the render list drawn over the cleared background goes
// into a texture of the scene's own, and while every input of that drawing
// (see engine/picture_key.h) stays bit for bit the same, later frames copy
// its colour and depth into the scene texture instead of drawing the list
// again. The boxes around picked objects are drawn over the copy every frame.
#include <algorithm>

#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

PictureKey Scene::pictureKey() const {
  PictureKey key;
  key.view = device_->getTransform(TransformState::View);
  key.projection = device_->getTransform(TransformState::Projection);
  key.viewport = device_->getViewport();
  key.targetWidth = sceneSurface_->width();
  key.targetHeight = sceneSurface_->height();
  key.contentVersion = contentVersion_;
  for (size_t i = 0; i < key.states.size(); ++i)
    key.states[i] = device_->getRenderState(kPictureStates[i]);
  key.judgesDetail = judgesDetail ? 1 : 0;
  return key;
}

void Scene::forgetPicture() { picture_.valid = false; }

void Scene::releasePicture() {
  picture_ = KeptPicture{};
}

// Without a device, without the scene texture's like for the picture, or
// when keeping is off, the list is drawn straight into the scene texture.
void Scene::drawPicture() {
  pictureReused_ = false;
  if (targetMissing()) return;
  if (!keepsPicture || !device_ || !sceneSurface_ || !preparePictureTarget()) {
    clearBackground();
    drawRenderList();
    return;
  }
  const PictureKey key = pictureKey();
  pictureReused_ = picture_.valid && picture_.key == key;
  if (pictureReused_) {
    notePickedMarks();
  } else {
    device_->setRenderTarget(0, picture_.surface);
    device_->setViewport(key.viewport);
    clearBackground();
    drawRenderListObjects();
    device_->setRenderTarget(0, sceneSurface_);
    device_->setViewport(key.viewport);
    picture_.key = key;
    picture_.valid = true;
  }
  if (!device_->copySurface(*picture_.surface, *sceneSurface_)) {
    // Not a pair the device copies after all: drawn as without a picture.
    releasePicture();
    clearBackground();
    drawRenderList();
    return;
  }
  drawPickedBoxes();
}

// A texture of the scene texture's size; a new one forgets the old picture.
bool Scene::preparePictureTarget() {
  const int width = sceneSurface_->width(), height = sceneSurface_->height();
  if (picture_.surface && picture_.surface->width() == width &&
      picture_.surface->height() == height)
    return true;
  releasePicture();
  std::shared_ptr<Texture> texture = device_->createRenderTargetTexture(width, height);
  if (!texture) return false;
  picture_.surface = device_->surfaceOf(texture);
  picture_.texture = std::move(texture);
  return picture_.surface != nullptr;
}

void Scene::markPicked(SceneObject* object) {
  if (!object) return;
  object->picked = true;
  if (std::find(pickedMarks_.begin(), pickedMarks_.end(), object) == pickedMarks_.end())
    pickedMarks_.push_back(object);
}

// What drawing the list would have noted: the marked objects that are still
// picked and in the render list (as buildRenderList admits them).
void Scene::notePickedMarks() {
  pickedInList_.clear();
  for (SceneObject* object : pickedMarks_) {
    if (object->picked && !object->frozen && object->visible && object->rendererAttached &&
        object->renderer && object->renderer->peekObject() == object)
      pickedInList_.push_back(object);
  }
}

}  // namespace arbolux
