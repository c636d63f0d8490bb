// SceneObject: the child links, how many lists hold an object, and the marks
// of change tracking (what the scene's next frame must redo, and where).
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/scene.h"
#include "engine/scene_object.h"

namespace arbolux {

namespace {
// Objects anywhere whose listing is irregular (see irregularListings), with
// how many entries of their parent's list hold them. Such objects are rare
// (no tree of the program has any), so they are kept aside, and their parent
// pointers are never followed: a parent that dropped them may be gone. The
// load builds trees on a thread of its own, hence the lock.
std::atomic<int64_t> irregularCount{0};
std::mutex irregularLock;
std::unordered_map<const SceneObject*, uint32_t>& entriesInParent() {
  static auto* table = new std::unordered_map<const SceneObject*, uint32_t>;  // outlives every object
  return *table;
}

size_t eraseAll(ChildList& list, const SceneObject* object) {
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

// An entry of owner's list now holds this object, which owner made its
// parent (it had previousParent). A regular object is in no list or in its
// parent's once; a second entry makes it irregular.
void SceneObject::listedBy(const SceneObject& owner, const SceneObject* previousParent) {
  ++listings_;
  if (!irregular_ && listings_ == 1) return;
  std::lock_guard<std::mutex> lock(irregularLock);
  uint32_t& inParent = entriesInParent()[this];
  if (!irregular_) {
    irregular_ = true;
    irregularCount.fetch_add(1, std::memory_order_relaxed);
    inParent = previousParent == &owner ? 2 : 1;
  } else if (previousParent == &owner) {
    ++inParent;
  } else {
    inParent = static_cast<uint32_t>(
        std::count_if(owner.children_.begin(), owner.children_.end(),
                      [this](const auto& entry) { return entry.get() == this; }));
  }
}

bool SceneObject::inParentList() const {
  if (listings_ == 0 || !parent_) return false;
  if (!irregular_) return true;
  std::lock_guard<std::mutex> lock(irregularLock);
  return entriesInParent()[this] != 0;
}

// entries of owner's list held this object and hold it no more. Irregular
// again regular: its marks did not reach its ancestors meanwhile, and the
// walks will reach it otherwise than before: all of its subtree is made again.
void SceneObject::unlistedBy(const SceneObject& owner, uint32_t entries) {
  listings_ -= entries;
  if (!irregular_) return;
  {
    std::lock_guard<std::mutex> lock(irregularLock);
    const auto it = entriesInParent().find(this);
    if (&owner == parent_) it->second -= entries;
    if (listings_ != it->second || listings_ > 1) return;
    entriesInParent().erase(it);
    irregular_ = false;
    irregularCount.fetch_sub(1, std::memory_order_relaxed);
  }
  markChanged(kSubtree);
}

// The child's subtree is where it was not before: all of it is made again.
// child may be an entry of this list, which the insertion may move.
size_t SceneObject::addChild(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  SceneObject* object = child.get();
  const SceneObject* previousParent = object->parent_;
  object->parent_ = this;
  children_.push_back(child);
  object->listedBy(*this, previousParent);
  object->markChanged(kSubtree);
  return children_.size() - 1;
}

size_t SceneObject::addChildFront(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  SceneObject* object = child.get();
  const SceneObject* previousParent = object->parent_;
  object->parent_ = this;
  children_.push_front(child);
  object->listedBy(*this, previousParent);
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
  child.unlistedBy(*this, static_cast<uint32_t>(erased));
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
  if (scene_ && sceneListCount != 0) scene_->meshChanged(*this);
}

}  // namespace arbolux
