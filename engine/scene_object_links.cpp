// SceneObject: the child links, how many lists hold an object, and the marks
// of change tracking (what the scene's next frame must redo, and where).
#include <algorithm>
#include <atomic>

#include "engine/scene.h"
#include "engine/scene_object.h"

namespace arbolux {

namespace {
// Objects anywhere whose listing is irregular (see irregularListings). The
// load builds trees on a thread of its own, hence atomic.
std::atomic<int64_t> irregularCount{0};

size_t eraseAll(std::vector<std::shared_ptr<SceneObject>>& list, const SceneObject* object) {
  const auto end = std::remove_if(list.begin(), list.end(),
                                  [object](const auto& entry) { return entry.get() == object; });
  const size_t erased = static_cast<size_t>(list.end() - end);
  list.erase(end, list.end());
  return erased;
}
}  // namespace

int64_t SceneObject::irregularListings() {
  return irregularCount.load(std::memory_order_relaxed);
}

// The parent chain of a regular object leads up through the lists that hold
// it, so the walk goes up only while each object is listed once, in its
// parent's list (a parent that dropped it may be gone).
void SceneObject::markChanged(uint8_t change) {
  changes_ |= change;
  for (SceneObject* object = this; object->listings_ != 0 && !object->irregular_;) {
    SceneObject* parent = object->parent_;
    if (!parent || (parent->changes_ & kBelow)) break;
    parent->changes_ |= kBelow;
    object = parent;
  }
}

void SceneObject::listedOnce() {
  if (++listings_ >= 2 && !irregular_) {
    irregular_ = true;
    irregularCount.fetch_add(1, std::memory_order_relaxed);
  }
}

// Irregular again regular: in no list, or in its parent's list alone. Its
// marks did not reach its ancestors meanwhile, and the walks will reach it
// otherwise than before: all of its subtree is made again.
void SceneObject::unlisted(uint32_t entries) {
  listings_ -= entries;
  if (!irregular_) return;
  const bool regular =
      listings_ == 0 ||
      (listings_ == 1 && parent_ &&
       std::count_if(parent_->children_.begin(), parent_->children_.end(),
                     [this](const auto& entry) { return entry.get() == this; }) == 1);
  if (!regular) return;
  irregular_ = false;
  irregularCount.fetch_sub(1, std::memory_order_relaxed);
  markChanged(kSubtree);
}

// The child's subtree is where it was not before: all of it is made again.
// child may be an entry of this list, which the insertion may move.
size_t SceneObject::addChild(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  SceneObject* object = child.get();
  object->parent_ = this;
  children_.push_back(child);
  object->listedOnce();
  object->markChanged(kSubtree);
  return children_.size() - 1;
}

size_t SceneObject::addChildFront(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  SceneObject* object = child.get();
  object->parent_ = this;
  children_.insert(children_.begin(), child);
  object->listedOnce();
  object->markChanged(kSubtree);
  return 0;
}

void SceneObject::removeChild(const std::shared_ptr<SceneObject>& child) {
  if (child) eraseChild(*child);
}

void SceneObject::removeChildAt(size_t index) {
  if (index >= children_.size()) return;
  // Held here, so that the object outlives its erasure for the bookkeeping.
  const std::shared_ptr<SceneObject> object = children_[index];
  eraseChild(*object);
}

void SceneObject::eraseChild(SceneObject& child) {
  const size_t erased = eraseAll(children_, &child);
  if (erased == 0) return;
  child.unlisted(static_cast<uint32_t>(erased));
  markChanged(kLinks);
}

void SceneObject::setPicked(bool value) {
  picked_ = value;
  if (value && !pickNoted_ && scene_ && sceneListCount != 0) scene_->notePicked(this);
}

void SceneObject::tellSceneListChanged() {
  if (scene_ && sceneListCount != 0) scene_->renderListChanged();
}

void SceneObject::tellSceneMeshChanged() {
  if (scene_ && sceneListCount != 0) scene_->meshChanged();
}

}  // namespace arbolux
