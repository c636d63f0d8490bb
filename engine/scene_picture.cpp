// The kept picture: the render list drawn over the cleared background goes
// into a texture of the scene's own, and while every input of that drawing
// (see engine/picture_key.h) stays bit for bit the same, later frames copy
// its colour and depth into the scene texture instead of drawing the list
// again. The boxes around picked objects are drawn over the copy every frame.
//
// A frame whose key changed draws what a moving view can afford (the list
// drawer's level of detail); while the key then stays, the following frames
// build the full picture up share by share in a second texture, and it
// replaces the moving one when it is complete.
#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/frame_stats.h"
#include "engine/camera.h"
#include "engine/list_drawer.h"
#include "engine/mesh_object.h"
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
  // Both only go up: any change of either changes the sum.
  key.contentVersion = contentVersion_ + changeVersion_;
  for (size_t i = 0; i < key.states.size(); ++i)
    key.states[i] = device_->getRenderState(kPictureStates[i]);
  key.judgesDetail = judgesDetail ? 1 : 0;
  return key;
}

void Scene::forgetPicture() { picture_.valid = false; }

void Scene::releasePicture() { picture_ = KeptPicture{}; }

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
  const bool same = picture_.valid && picture_.key == key;
  if (same && picture_.complete) {
    pictureReused_ = true;
    notePickedOfNoted();
  } else if (same) {
    refinePicture(key);
  } else {
    drawMovingPicture(key);
  }
  if (!device_->copySurface(*picture_.surface, *sceneSurface_, drawnOverArea(key))) {
    // Not a pair the device copies after all: drawn as without a picture.
    releasePicture();
    clearBackground();
    drawRenderList();
    return;
  }
  drawLitBeams();
  drawPickedBoxes();
}

// The background and the render list drawn into the picture's texture, the
// scene texture the target again afterwards.
void Scene::drawListIntoPicture(const PictureKey& key, DrawPass& pass) {
  device_->setRenderTarget(0, picture_.surface);
  device_->setViewport(key.viewport);
  clearBackground();
  drawRenderListObjects(pass);
  device_->setRenderTarget(0, sceneSurface_);
  device_->setViewport(key.viewport);
}

// What the view shows now, within a moving frame's budget when the details
// are judged; refinement follows when that is not the full picture.
void Scene::drawMovingPicture(const PictureKey& key) {
  frameStats().restBegins(frameBegan_);
  DrawPass pass;
  pass.mode = judgesDetail ? DrawPass::Mode::moving : DrawPass::Mode::full;
  drawListIntoPicture(key, pass);
  picture_.key = key;
  picture_.valid = true;
  picture_.complete = pass.complete;
  picture_.refining = false;
  if (pass.complete) frameStats().restEnds(wallClockSeconds());
}

// The next share of the full picture goes into a texture of its own; once
// all of it is there, it becomes the picture. Until then the moving picture
// is shown.
void Scene::refinePicture(const PictureKey& key) {
  if (!prepareRefinementTarget()) {
    drawFullPicture(key);
    return;
  }
  DrawPass pass;
  pass.mode = DrawPass::Mode::refining;
  pass.restart = !picture_.refining;
  device_->setRenderTarget(0, picture_.refinement);
  device_->setViewport(key.viewport);
  if (pass.restart) clearBackground();
  drawRenderListObjects(pass);
  device_->setRenderTarget(0, sceneSurface_);
  device_->setViewport(key.viewport);
  picture_.refining = true;
  if (!pass.complete) return;
  if (!device_->copySurface(*picture_.refinement, *picture_.surface)) {
    drawFullPicture(key);
    return;
  }
  picture_.complete = true;
  picture_.refining = false;
  frameStats().restEnds(wallClockSeconds());
}

// The full picture in one go (no texture to refine in).
void Scene::drawFullPicture(const PictureKey& key) {
  DrawPass pass;
  pass.mode = DrawPass::Mode::full;
  drawListIntoPicture(key, pass);
  picture_.complete = true;
  picture_.refining = false;
  frameStats().restEnds(wallClockSeconds());
}

bool Scene::refinementPending() const {
  return keepsPicture && picture_.valid && !picture_.complete;
}

bool Scene::prepareRefinementTarget() {
  if (picture_.refinement) return true;
  std::shared_ptr<Texture> texture =
      device_->createRenderTargetTexture(sceneSurface_->width(), sceneSurface_->height());
  if (!texture) return false;
  picture_.refinement = device_->surfaceOf(texture);
  picture_.refinementTexture = std::move(texture);
  return picture_.refinement != nullptr;
}

namespace {

// The pixels a box around lo..hi may touch on the viewport, two pixels
// wider on each side; all of it when a corner lies behind the eye.
Viewport screenArea(const Vector4& lo, const Vector4& hi, const Matrix4& viewProjection,
                    const Viewport& viewport) {
  float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    const Vector4 clip = vec4Transform(p, viewProjection);
    if (!(clip.w > 1e-6f)) return viewport;
    const float x = viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
    const float y = viewport.y + (1.0f - clip.y / clip.w) * 0.5f * viewport.height;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  constexpr float kMargin = 2.0f;
  const float x0 = std::max(std::floor(left) - kMargin, static_cast<float>(viewport.x));
  const float y0 = std::max(std::floor(top) - kMargin, static_cast<float>(viewport.y));
  const float x1 =
      std::min(std::ceil(right) + kMargin, static_cast<float>(viewport.x + viewport.width));
  const float y1 =
      std::min(std::ceil(bottom) + kMargin, static_cast<float>(viewport.y + viewport.height));
  if (!(x0 < x1 && y0 < y1)) return Viewport{0, 0, 0, 0, 0.0f, 1.0f};
  return Viewport{static_cast<int>(x0),
                  static_cast<int>(y0),
                  static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0),
                  0.0f,
                  1.0f};
}

Viewport unite(const Viewport& a, const Viewport& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width),
            y1 = std::max(a.y + a.height, b.y + b.height);
  return Viewport{x0, y0, x1 - x0, y1 - y0, 0.0f, 1.0f};
}

}  // namespace

// Only the lit beams and the boxes drawn over the copy read its depth (the
// panel and the compositing do not), so only where they lie is the depth
// copied.
Viewport Scene::drawnOverArea(const PictureKey& key) const {
  Viewport area{0, 0, 0, 0, 0.0f, 1.0f};
  const Matrix4 viewProjection = key.view * key.projection;
  for (const LitBeam& lit : litBeams_)
    area = unite(area, screenArea(lit.boxLo, lit.boxHi, viewProjection, key.viewport));
  if (!showPickedBox || !boxObject_) return area;
  for (const SceneObject* object : pickedInList_) {
    Vector4 centre, size;
    pickedBox(*object, &centre, &size);
    const Vector4 half(std::fabs(size.x) / 2.0f, std::fabs(size.y) / 2.0f,
                       std::fabs(size.z) / 2.0f);
    area = unite(area, screenArea(centre - half, centre + half, viewProjection, key.viewport));
  }
  return area;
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
  if (object) object->setPicked(true);
}

}  // namespace arbolux
