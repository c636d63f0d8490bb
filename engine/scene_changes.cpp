// Change tracking of a scene's frame. The results of the full walks (the
// update, the world matrices and boxes) depend only on the objects' inputs,
// so a frame redoes only what the marks of the objects (scene_object.h) ask
// for: the walk of changes (change_walk.h) makes matrices and boxes; the
// update clears the picked flags that were set (the scene notes them) and
// calls the objects with their own walk, which the scene also calls for
// their matrices. Where the walks reach such an object is read from its
// parent chain, which tells it while links are regular.
#include <cstring>

#include "engine/change_walk.h"
#include "engine/mesh_object.h"
#include "engine/scene.h"

namespace arbolux {

bool Scene::walksInFull() const {
  return fullWalks || rootObject_.frozen_ || SceneObject::irregularListings() != 0;
}

Scene::Reach Scene::reachOf(const SceneObject& object) const {
  if (&object == &rootObject_) return {true, true, true};
  bool closedAbove = false;  // a frozen parent, or one whose walk does not descend
  bool offBoundsPath = object.frozen_ || !object.visible_;
  for (const SceneObject* at = &object; at != &rootObject_; at = at->parent_) {
    if (at->listings_ == 0 || at->irregular_ || !at->parent_) return {};  // not in the hierarchy
    const SceneObject* parent = at->parent_;
    if (parent == &rootObject_) break;
    closedAbove = closedAbove || parent->frozen_ || parent->ownsUpdateWalk_;
    offBoundsPath = offBoundsPath || parent->frozen_ || !parent->visible_;
  }
  Reach reach;
  reach.world = !closedAbove;
  reach.update = reach.world && !object.frozen_;
  reach.boundsPath = reach.world && !offBoundsPath;
  return reach;
}

void Scene::updateObjects() {
  work_.updates = 0;
  if (walksInFull()) {
    rootObject_.update(frameSeconds_);
    clearPickedFlags();  // only forgets the flags the walk cleared
    return;
  }
  rootObject_.picked_ = false;
  clearPickedFlags();
  // By index: an update may make objects with walks of their own.
  for (size_t i = 0; i < ownWalkers_.size(); ++i) {
    SceneObject* object = ownWalkers_[i];
    if (!reachOf(*object).update) continue;
    object->update(frameSeconds_);
    ++work_.updates;
  }
}

// The update walk clears the flag of every object it reaches that has no
// walk of its own.
void Scene::clearPickedFlags() {
  const bool clearedByWalk = walksInFull();
  size_t kept = 0;
  for (SceneObject* object : pickedNoted_) {
    if (!clearedByWalk && object->picked_ && !object->ownsUpdateWalk_ && reachOf(*object).update) {
      object->picked_ = false;
      ++work_.updates;
    }
    if (object->picked_) {
      pickedNoted_[kept++] = object;
    } else {
      object->pickNoted_ = false;
    }
  }
  pickedNoted_.resize(kept);
}

void Scene::updateWorldMatrices() {
  work_.walked = work_.ownWalks = 0;
  work_.full = walksInFull();
  if (work_.full) {
    if (rootObject_.changes_ || SceneObject::irregularListings() != 0) ++changeVersion_;
    rootObject_.updateWorldMatricesAndBounds(&currentWorld_);
    ChangeWalk::clearMarks(rootObject_);  // everything is made
    rootParent_ = currentWorld_;
    rejudgeAll_ = true;
    return;
  }
  if (std::memcmp(&rootParent_, &currentWorld_, sizeof(Matrix4)) != 0) {
    rootObject_.markChanged(SceneObject::kSubtree);
    rootParent_ = currentWorld_;
  }
  const bool changed = rootObject_.changes_ != 0;
  if (changed) {
    ++changeVersion_;
    ChangeWalk::BoxesMade boxes;
    if (judgedValid_ && !rejudgeAll_) boxes = {&rejudge_, rejudgeLimit(), false};
    work_.walked = ChangeWalk::refresh(rootObject_, currentWorld_, boxes);
    if (boxes.beyondLimit) rejudgeAll_ = true;
  }
  callOwnWalks(changed);
}

// What the full walk does for an object with its own walk: its
// updateWorldMatrix with its parent's world, then (on the bounds walk's
// path) the bounds walk from it. Its box moves with it; those below it
// change when marks did.
void Scene::callOwnWalks(bool marksFound) {
  const uint32_t stamp = SceneObject::nextBoundsStamp();
  for (size_t i = 0; i < ownWalkers_.size(); ++i) {
    SceneObject* object = ownWalkers_[i];
    const Reach reach = reachOf(*object);
    if (!reach.world) continue;
    object->updateWorldMatrix(&object->parent_->world);
    if (reach.boundsPath) object->boundsWalk(stamp);
    ++work_.ownWalks;
    if (object->rendererAttached_) noteRejudge(*object);
    if (marksFound && !object->children_.empty()) rejudgeAll_ = true;
  }
}

void Scene::renderListChanged() {
  listStale_ = true;
  ++changeVersion_;
}

// Objects the render list leaves out draw nothing (the box object); the
// list is made again when they join it.
void Scene::meshChanged(SceneObject& object) {
  if (object.frozen_ || !object.visible_ || !object.rendererAttached_) return;
  noteRejudge(object);
  ++changeVersion_;
}

void Scene::notePicked(SceneObject* object) {
  pickedNoted_.push_back(object);
  object->pickNoted_ = true;
}

// The scene's lists of objects hold only objects of allObjects_.
void Scene::joinLists(SceneObject& object) {
  renderListChanged();
  if (object.ownsUpdateWalk_ && !object.ownNoted_) {
    ownWalkers_.push_back(&object);
    object.ownNoted_ = true;
  }
}

void Scene::forgetObjectsLeft() {
  auto forget = [](std::vector<SceneObject*>& list, auto flag) {
    size_t kept = 0;
    for (SceneObject* object : list) {
      if (object->sceneListCount != 0) {
        list[kept++] = object;
      } else {
        flag(*object);
      }
    }
    list.resize(kept);
  };
  forget(ownWalkers_, [](SceneObject& object) { object.ownNoted_ = false; });
  forget(pickedNoted_, [](SceneObject& object) { object.pickNoted_ = false; });
}

}  // namespace arbolux
