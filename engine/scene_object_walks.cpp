// The walks of SceneObject over its subtree, each on an explicit stack
// (WalkStack) in the order the plain recursion would visit: per frame
// update, world matrices, the visibility and freeze flags, and kill. These
// are the full walks: the scene's frame runs them only as the reference (or
// while links are irregular); otherwise it redoes what changed
// (scene_changes.cpp).
#include <cstdint>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/walk_stack.h"
#include "engine/world_box.h"

namespace arbolux {

namespace {
// Calls visit on root and every descendant, each before its children.
template <class Visit>
void forEachPreOrder(SceneObject* root, Visit visit) {
  WalkStack stack;
  visit(root);
  stack.push(root);
  while (!stack.empty()) {
    SceneObject* child = nextChild(stack.top());
    if (!child) {
      stack.pop();
      continue;
    }
    visit(child);
    stack.push(child);
  }
}
}  // namespace

void SceneObject::update(float seconds) {
  picked_ = false;
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    SceneObject* child = nextChild(stack.top());
    if (!child) {
      stack.pop();
    } else if (child->frozen_) {
      // skipped with its subtree
    } else if (child->ownsUpdateWalk()) {
      child->update(seconds);
    } else {
      if (child->picked_) child->picked_ = false;  // leaves the cache line clean otherwise
      if (!child->children_.empty()) stack.push(child);
    }
  }
}

void SceneObject::updateWorldMatrix(const Matrix4* parentWorld) {
  if (frozen_) return;
  computeWorld(parentWorld ? *parentWorld : Matrix4::identity());
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    WalkFrame& frame = stack.top();
    SceneObject* object = frame.object;
    SceneObject* child = nextChild(frame);
    if (!child) {
      object->setProvisionalBox();
      stack.pop();
    } else if (child->ownsUpdateWalk()) {
      child->updateWorldMatrix(&object->world);
    } else if (!child->frozen_) {
      child->computeWorld(object->world);
      if (child->children_.empty()) {
        child->setProvisionalBox();
      } else {
        stack.push(child);
      }
    }
  }
}

void SceneObject::computeWorld(const Matrix4& parentWorld) {
  placeInWorld(&world, parentWorld, position_, rotation_);
}

void SceneObject::setProvisionalBox() {
  worldBoxExact_ = false;
  Vector4 lo, hi;
  if (ownsUpdateWalk()) {
    localToWorld(&lo, getLocalBoxMin());
    localToWorld(&hi, getLocalBoxMax());
  } else {
    provisionalWorldBoxOf(getLocalBoxMin(), getLocalBoxMax(), world, &lo, &hi);
  }
  worldBoxMin = lo.xyz();
  worldBoxMax = hi.xyz();
}

// One mark covers the subtree; every object of a scene's list that changes
// may change that render list.
void SceneObject::setVisible(bool value) {
  forEachPreOrder(this, [value](SceneObject* object) {
    object->visible_ = value;
    object->tellSceneListChanged();
  });
  markChanged(kSubtree);
}

void SceneObject::setFrozen(bool value) {
  forEachPreOrder(this, [value](SceneObject* object) {
    object->frozen_ = value;
    object->tellSceneListChanged();
  });
  markChanged(kSubtree);
}

void SceneObject::killChildren() {
  // Post-order: an object is scheduled once its whole subtree is.
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    SceneObject* child = nextChild(stack.top());
    if (child) {
      stack.push(child);
      continue;
    }
    SceneObject* done = stack.top().object;
    stack.pop();
    if (stack.empty()) break;  // this object itself is not scheduled here
    if (done->scene_) done->scene_->scheduleRemoval(done);
  }
}

void SceneObject::kill() {
  killChildren();
  if (scene_) scene_->scheduleRemoval(this);
}

}  // namespace arbolux
