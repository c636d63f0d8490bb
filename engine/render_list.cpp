// The render list: the drawable objects, drawn by their renderers in the
// order of the renderers' ids, then the box around every picked object. What
// is drawn, and how finely, is decided here, not in the device: a cylinder
// mesh is judged on its world box against the view the device draws with
// (see render/draw_detail.h and judged_list.cpp), left out or drawn coarse.
// The list is kept from frame to frame while its members stay.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/log.h"
#include "engine/box_object.h"
#include "engine/list_drawer.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"
#include "render/draw_detail.h"

namespace arbolux {

namespace {
constexpr const char* kNullEntry = "Renderer in usedRenderList is NULL!!!!";

int32_t sortKey(const Renderer* renderer) { return renderer ? renderer->getId() : INT32_MIN; }

bool byId(const SceneObject* a, const SceneObject* b) {
  return sortKey(a->rendererPointer()) < sortKey(b->rendererPointer());
}

MeshDetail detailOf(DrawChoice choice) {
  return choice == DrawChoice::coarse ? MeshDetail::coarse : MeshDetail::full;
}
}  // namespace

void Scene::buildRenderList() {
  work_.listed = 0;
  if (listStale_ || walksInFull()) rebuildRenderList();
}

// The list as the frame's walk over allObjects made it, sorted (as
// sortRenderList sorts: only a list out of order). It is regular when each
// entry draws its own object (its renderer is bound to it, or draws any),
// listed once: then its entries are the objects in order, and each mesh
// object learns its place. One pass when the list comes out in order.
void Scene::rebuildRenderList() {
  usedRenderList_.clear();  // keeps its storage from frame to frame
  listRegular_ = true;
  nullEntries_ = 0;
  bool inOrder = true;
  int32_t lastKey = INT32_MIN;
  for (const auto& object : allObjects_) {
    if (object->frozen_ || !object->visible_ || !object->rendererAttached_) continue;
    Renderer* renderer = object->renderer_.get();
    const int32_t key = sortKey(renderer);
    inOrder = inOrder && lastKey <= key;
    lastKey = key;
    if (!renderer) {
      ++nullEntries_;
    } else if (!renderer->drawsItself(*object) || object->sceneListCount != 1) {
      listRegular_ = false;
    } else if (MeshObject* meshObject = object->asMeshObject()) {
      meshObject->listSlot_ = static_cast<uint32_t>(usedRenderList_.size());
    }
    usedRenderList_.push_back(object.get());
  }
  if (!inOrder) {
    std::sort(usedRenderList_.begin(), usedRenderList_.end(), byId);
    if (listRegular_) placeMeshObjects();
  }
  work_.listed = usedRenderList_.size();
  listStale_ = false;
  judgedValid_ = false;
}

void Scene::placeMeshObjects() {
  for (uint32_t i = 0; i < usedRenderList_.size(); ++i) {
    SceneObject* drawn = objectDrawnFor(usedRenderList_[i]);
    MeshObject* object = drawn ? drawn->asMeshObject() : nullptr;
    if (object) object->listSlot_ = i;
  }
}

// Unstable, as the order of equal ids is of no concern; a list that is
// already in order (all ids alike, the usual case) is left as it is.
void Scene::sortRenderList() {
  if (!std::is_sorted(usedRenderList_.begin(), usedRenderList_.end(), byId))
    std::sort(usedRenderList_.begin(), usedRenderList_.end(), byId);
}

// The kept judgement serves while the list is as it was made and regular;
// else every entry is looked at again.
void Scene::drawRenderList() {
  if (targetMissing()) return;
  DrawPass pass;
  drawRenderListObjects(pass);
  drawLitBeams();
  drawPickedBoxes();
}

void Scene::drawRenderListObjects(DrawPass& pass) {
  if (drawListRetained(pass)) return;
  if (updateJudgement()) {
    drawJudged();
  } else {
    drawEveryEntry();
  }
}

bool Scene::drawListRetained(DrawPass& pass) {
  if (!listDrawer || !device_ || walksInFull() || listStale_ || !listRegular_ || nullEntries_ != 0)
    return false;
  if (!listDrawer->drawList(*this, pass)) return false;
  currentWorld_ = Matrix4::identity();
  notePickedOfNoted();
  return true;
}

// One pass over the list draws the objects and notes the picked ones, whose
// boxes follow (also around a picked object that was left out). Without a
// device nothing can be drawn: null entries are still reported.
void Scene::drawEveryEntry() {
  judgedValid_ = false;
  sortRenderList();
  pickedInList_.clear();
  DetailJudge judge;
  if (device_ && judgesDetail)
    judge.set(device_->getTransform(TransformState::View),
              device_->getTransform(TransformState::Projection), device_->getViewport());
  for (SceneObject* entry : usedRenderList_) {
    Renderer* renderer = entry->renderer_.get();
    if (!renderer) {
      log(kNullEntry);
      continue;
    }
    SceneObject* object = renderer->objectFor(entry);  // null when unset or gone
    if (!object) continue;
    if (object->picked_) pickedInList_.push_back(object);
    if (!device_ || object->frozen_ || !object->visible_) continue;
    const DrawChoice choice = judgeObject(judge, *object);
    if (choice == DrawChoice::leftOut) continue;
    drawEntry(*object, *renderer, detailOf(choice));
  }
  currentWorld_ = Matrix4::identity();
}

void Scene::drawEntry(const SceneObject& object, Renderer& renderer, MeshDetail detail) {
  currentWorld_ = object.world;
  device_->setTransform(TransformState::World, currentWorld_);
  renderer.renderObject(object, detail);
}

// Null entries sort first, so their reports come first as in the full pass.
void Scene::drawJudged() {
  for (size_t i = 0; i < nullEntries_; ++i) log(kNullEntry);
  if (device_) {
    for (const JudgedEntry& entry : judged_)
      if (entry.choice != DrawChoice::leftOut)
        drawEntry(*entry.object, *entry.object->renderer_, detailOf(entry.choice));
  }
  currentWorld_ = Matrix4::identity();
  notePickedOfNoted();
}

// The picked objects of the list are among those noted picked (as
// buildRenderList admits them): one is taken at once; several, in their
// order in the list.
void Scene::notePickedOfNoted() {
  pickedInList_.clear();
  for (const SceneObject* object : pickedNoted_) {
    if (object->picked_ && object->sceneListCount != 0 && !object->frozen_ && object->visible_ &&
        object->rendererAttached_ && object->renderer_ && object->renderer_->drawsItself(*object))
      pickedInList_.push_back(object);
  }
  if (pickedInList_.size() > 1) {
    pickedInList_.clear();
    for (SceneObject* entry : usedRenderList_) {
      const SceneObject* object = objectDrawnFor(entry);
      if (object && object->picked_) pickedInList_.push_back(object);
    }
  }
}

void Scene::pickedBox(const SceneObject& object, Vector4* centre, Vector4* size) {
  Vector4 lo, hi;
  object.pickedBox(&lo, &hi);
  *size = hi - lo;
  *centre = lo + *size / 2.0f;
}

void Scene::drawPickedBoxes() {
  if (!showPickedBox || !boxObject_) return;
  drawMarkedBox();
  const std::shared_ptr<Renderer> boxRenderer = boxObject_->getRenderer();
  for (const SceneObject* object : pickedInList_) {
    Vector4 centre, size;
    pickedBox(*object, &centre, &size);
    if (device_)
      device_->setTransform(TransformState::World,
                            matrixTranslation(centre.x, centre.y, centre.z));
    boxObject_->setBoxSize(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    if (boxRenderer) boxRenderer->render(MeshDetail::full);
  }
}

}  // namespace arbolux
