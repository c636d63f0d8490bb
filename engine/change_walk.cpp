#include "engine/change_walk.h"

#include "engine/walk_stack.h"

namespace arbolux {

// The pass of one refresh. A frame on the stack is either an object whose
// marked children are to be visited (whole is false) or the top of a subtree
// made again in full (whole is true); flag: the bounds walk takes the path.
class ChangeWalk::Pass {
 public:
  Pass(uint32_t stamp, BoxesMade& boxes) : stamp_(stamp), boxes_(boxes) {}

  size_t run(SceneObject& root, const Matrix4& parentWorld);

 private:
  void enter(SceneObject& object, const Matrix4& parentWorld, bool onBoundsPath);
  void visitChild(SceneObject& child, const WalkFrame& frame);
  void makeBox(SceneObject& object, bool onBoundsPath);

  WalkStack stack_;
  uint32_t stamp_;
  BoxesMade& boxes_;
  size_t made_ = 0;
};

void ChangeWalk::Pass::makeBox(SceneObject& object, bool onBoundsPath) {
  object.finishBox(onBoundsPath, stamp_);
  if (!boxes_.objects || !object.rendererAttached_ || boxes_.beyondLimit) return;
  if (boxes_.objects->size() < boxes_.limit) {
    boxes_.objects->push_back(&object);
  } else {
    boxes_.beyondLimit = true;
  }
}

// A reached object (not frozen, no walk of its own) that carries marks.
void ChangeWalk::Pass::enter(SceneObject& object, const Matrix4& parentWorld, bool onBoundsPath) {
  const uint8_t changes = object.changes_;
  object.changes_ = 0;
  if (changes & SceneObject::kSubtree) {
    object.computeWorld(parentWorld);
    ++made_;
    if (object.children_.empty()) {
      makeBox(object, onBoundsPath);
    } else {
      stack_.push(&object, onBoundsPath, true);
    }
    return;
  }
  if (changes & SceneObject::kOwnBox) {
    makeBox(object, onBoundsPath);
    ++made_;
  }
  if (changes & SceneObject::kBelow) stack_.push(&object, onBoundsPath, false);
}

// As updateWorldMatricesAndBounds visits a child, for the children of a
// subtree made again; only the marked ones otherwise.
void ChangeWalk::Pass::visitChild(SceneObject& child, const WalkFrame& frame) {
  if (!frame.whole && child.changes_ == 0) return;
  if (child.frozen_ || child.ownsUpdateWalk_) {
    if (child.changes_) ChangeWalk::clearMarks(child);
    return;
  }
  const bool onBoundsPath = frame.flag && child.visible_;
  if (!frame.whole) {
    enter(child, frame.object->world, onBoundsPath);
    return;
  }
  child.changes_ = 0;  // marked descendants are all visited below
  child.computeWorld(frame.object->world);
  ++made_;
  if (child.children_.empty()) {
    makeBox(child, onBoundsPath);
  } else {
    stack_.push(&child, onBoundsPath, true);
  }
}

size_t ChangeWalk::Pass::run(SceneObject& root, const Matrix4& parentWorld) {
  enter(root, parentWorld, true);
  while (!stack_.empty()) {
    WalkFrame& frame = stack_.top();
    SceneObject* child = nextChild(frame);
    if (child) {
      const WalkFrame copy = frame;  // visitChild may push (and move the stack)
      visitChild(*child, copy);
      continue;
    }
    if (frame.whole) makeBox(*frame.object, frame.flag);
    stack_.pop();
  }
  return made_;
}

size_t ChangeWalk::refresh(SceneObject& root, const Matrix4& parentWorld, BoxesMade& boxes) {
  Pass pass(SceneObject::nextBoundsStamp(), boxes);
  return pass.run(root, parentWorld);
}

void ChangeWalk::clearMarks(SceneObject& object) {
  const bool below = object.changes_ & SceneObject::kBelow;
  object.changes_ = 0;
  if (!below) return;
  WalkStack stack;
  stack.push(&object);
  while (!stack.empty()) {
    SceneObject* child = nextChild(stack.top());
    if (!child) {
      stack.pop();
    } else if (child->changes_) {
      const bool more = child->changes_ & SceneObject::kBelow;
      child->changes_ = 0;
      if (more) stack.push(child);
    }
  }
}

}  // namespace arbolux
