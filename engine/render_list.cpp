// The per-frame render list: the renderers of the drawable objects, drawn in
// the order of their ids, then the box around every picked object.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/log.h"
#include "engine/box_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

namespace {
int32_t sortKey(const Renderer* renderer) { return renderer ? renderer->getId() : INT32_MIN; }

bool byId(const Renderer* a, const Renderer* b) { return sortKey(a) < sortKey(b); }
}  // namespace

void Scene::buildRenderList() {
  usedRenderList_.clear();  // keeps its storage from frame to frame
  for (const auto& object : allObjects_) {
    if (!object->frozen && object->visible && object->rendererAttached)
      usedRenderList_.push_back(object->renderer.get());
  }
}

// Unstable, as the order of equal ids is of no concern; a list that is
// already in order (all ids alike, the usual case) is left as it is.
void Scene::sortRenderList() {
  if (!std::is_sorted(usedRenderList_.begin(), usedRenderList_.end(), byId))
    std::sort(usedRenderList_.begin(), usedRenderList_.end(), byId);
}

// One pass over the list draws the objects and notes the picked ones, whose
// boxes follow. Without a device nothing can be drawn: null entries are
// still reported and the box is still sized.
void Scene::drawRenderList() {
  if (targetMissing()) return;
  sortRenderList();
  pickedInList_.clear();
  for (Renderer* renderer : usedRenderList_) {
    if (!renderer) {
      log("Renderer in usedRenderList is NULL!!!!");
      continue;
    }
    const SceneObject* object = renderer->peekObject();  // null when unset or gone
    if (!object) continue;
    if (object->picked) pickedInList_.push_back(object);
    if (!device_ || object->frozen || !object->visible) continue;
    currentWorld_ = object->world;
    device_->setTransform(TransformState::World, currentWorld_);
    renderer->render();
  }
  currentWorld_ = Matrix4::identity();
  drawPickedBoxes();
}

void Scene::drawPickedBoxes() {
  if (!showPickedBox || !boxObject_) return;
  const std::shared_ptr<Renderer> boxRenderer = boxObject_->getRenderer();
  for (const SceneObject* object : pickedInList_) {
    const Vector4 size = object->worldBoxMax - object->worldBoxMin;
    const Vector4 centre = object->worldBoxMin + size / 2.0f;
    if (device_)
      device_->setTransform(TransformState::World,
                            matrixTranslation(centre.x, centre.y, centre.z));
    boxObject_->setBoxSize(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    if (boxRenderer) boxRenderer->render();
  }
}

}  // namespace arbolux
