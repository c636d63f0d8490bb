// The judgement of the render list's cylinders: what of each entry is drawn
// (left out, coarse or in full) under the view, projection and viewport of
// the device. It is kept from frame to frame; only the entries whose objects'
// boxes or meshes changed are judged again, and all when the device's view
// changed, the list was made anew, or too many changed to be worth it.
#include <cstring>

#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/mesh.h"

namespace arbolux {

// Only the ready cylinder meshes of mesh objects are judged; the rest is drawn in full.
DrawChoice Scene::judgeObject(const DetailJudge& judge, SceneObject& object) {
  const MeshObject* meshObject = object.asMeshObject();
  CylinderShape shape;
  if (!meshObject || !meshObject->isMeshReady() || !meshObject->cylinderShape(&shape))
    return DrawChoice::full;
  Vector4 lo, hi;
  object.exactWorldBox(&lo, &hi);
  return judge.judgeCylinder(shape, lo, hi);
}

bool Scene::updateJudgement() {
  work_.judged = 0;
  if (walksInFull() || listStale_ || !listRegular_) return false;
  if (!device_) return true;  // nothing is drawn, so nothing is judged
  const JudgeKey key = currentJudgeKey();
  if (!judgedValid_ || rejudgeAll_ || !(key == judgedKey_)) {
    judgeAll(key);
  } else {
    judgeAgain();
  }
  return true;
}

Scene::JudgeKey Scene::currentJudgeKey() const {
  JudgeKey key;
  key.device = device_;
  key.judges = judgesDetail;
  if (device_) {
    key.view = device_->getTransform(TransformState::View);
    key.projection = device_->getTransform(TransformState::Projection);
    key.viewport = device_->getViewport();
  }
  return key;
}

bool Scene::JudgeKey::operator==(const JudgeKey& other) const {
  return device == other.device && judges == other.judges &&
         std::memcmp(&view, &other.view, sizeof view) == 0 &&
         std::memcmp(&projection, &other.projection, sizeof projection) == 0 &&
         viewport.x == other.viewport.x && viewport.y == other.viewport.y &&
         viewport.width == other.viewport.width && viewport.height == other.viewport.height &&
         std::memcmp(&viewport.minZ, &other.viewport.minZ, sizeof(float)) == 0 &&
         std::memcmp(&viewport.maxZ, &other.viewport.maxZ, sizeof(float)) == 0;
}

// In a regular list each entry's object is the one that holds its renderer.
void Scene::judgeAll(const JudgeKey& key) {
  judge_ = DetailJudge();
  if (key.judges) judge_.set(key.view, key.projection, key.viewport);
  judged_.resize(usedRenderList_.size());
  for (size_t i = 0; i < usedRenderList_.size(); ++i) {
    SceneObject* object = objectDrawnFor(usedRenderList_[i]);
    judged_[i] = {object, object ? judgeObject(judge_, *object) : DrawChoice::leftOut};
  }
  work_.judged = usedRenderList_.size() - nullEntries_;
  judgedKey_ = key;
  judgedValid_ = true;
  rejudgeAll_ = false;
  rejudge_.clear();
}

// Only mesh objects are judged on their boxes; their slots say where they are.
void Scene::judgeAgain() {
  for (SceneObject* object : rejudge_) {
    const MeshObject* meshObject = object->asMeshObject();
    if (!meshObject) continue;
    const uint32_t slot = meshObject->listSlot_;
    if (slot >= judged_.size() || judged_[slot].object != object) continue;
    judged_[slot].choice = judgeObject(judge_, *object);
    ++work_.judged;
  }
  rejudge_.clear();
}

// Noted only against a judgement that holds; past the limit, all are judged.
void Scene::noteRejudge(SceneObject& object) {
  if (!judgedValid_ || rejudgeAll_) return;
  if (rejudge_.size() >= rejudgeLimit()) {
    rejudgeAll_ = true;
    rejudge_.clear();
    return;
  }
  rejudge_.push_back(&object);
}

}  // namespace arbolux
