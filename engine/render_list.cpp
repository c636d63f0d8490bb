// The per-frame render list: the renderers of the drawable objects, drawn in
// the order of their ids, then the box around every picked object. What is
// drawn, and how finely, is decided here, not in the device: a cylinder mesh
// is judged on its world box against the view the device draws with (see
// render/draw_detail.h), left out or drawn coarse.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/log.h"
#include "engine/box_object.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"
#include "render/draw_detail.h"
#include "render/mesh.h"

namespace arbolux {

namespace {
int32_t sortKey(const Renderer* renderer) { return renderer ? renderer->getId() : INT32_MIN; }

bool byId(const Renderer* a, const Renderer* b) { return sortKey(a) < sortKey(b); }

// Only the ready cylinder meshes of mesh objects are judged; the rest is drawn in full.
DrawChoice judgeObject(const DetailJudge& judge, SceneObject& object) {
  const MeshObject* meshObject = object.asMeshObject();
  if (!meshObject || !meshObject->isMeshReady() || !meshObject->mesh ||
      meshObject->mesh->kind() != Mesh::Kind::Cylinder)
    return DrawChoice::full;
  Vector4 lo, hi;
  object.exactWorldBox(&lo, &hi);
  return judge.judgeCylinder(static_cast<const CylinderMesh&>(*meshObject->mesh), lo, hi);
}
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
// boxes follow (also around a picked object that was left out). Without a
// device nothing can be drawn: null entries are still reported and the box
// is still sized.
void Scene::drawRenderList() {
  if (targetMissing()) return;
  drawRenderListObjects();
  drawPickedBoxes();
}

void Scene::drawRenderListObjects() {
  sortRenderList();
  pickedInList_.clear();
  DetailJudge judge;
  if (device_ && judgesDetail)
    judge.set(device_->getTransform(TransformState::View),
              device_->getTransform(TransformState::Projection), device_->getViewport());
  for (Renderer* renderer : usedRenderList_) {
    if (!renderer) {
      log("Renderer in usedRenderList is NULL!!!!");
      continue;
    }
    SceneObject* object = renderer->peekObject();  // null when unset or gone
    if (!object) continue;
    if (object->picked) pickedInList_.push_back(object);
    if (!device_ || object->frozen || !object->visible) continue;
    const DrawChoice choice = judgeObject(judge, *object);
    if (choice == DrawChoice::leftOut) continue;
    currentWorld_ = object->world;
    device_->setTransform(TransformState::World, currentWorld_);
    renderer->render(choice == DrawChoice::coarse ? MeshDetail::coarse : MeshDetail::full);
  }
  currentWorld_ = Matrix4::identity();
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
    if (boxRenderer) boxRenderer->render(MeshDetail::full);
  }
}

}  // namespace arbolux
