// The exact world box of an object: the eight corners of its local box
// carried to world space through its localToWorld; the bounds walk, and the
// walk that makes world matrices and boxes together.
#include "engine/scene_object.h"
#include "engine/walk_stack.h"
#include "engine/world_box.h"

namespace arbolux {

namespace {
// The corners of the object's local box in world space, in the order of worldBoxCorners.
void worldCorners(const SceneObject& object, Vector4* corners) {
  const Vector4& lo = object.getLocalBoxMin();
  const Vector4& hi = object.getLocalBoxMax();
  if (!object.ownsUpdateWalk()) {
    worldBoxCornersOf(lo, hi, object.world, corners);
    return;
  }
  const Vector4 local[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                            {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  for (int i = 0; i < 8; ++i) object.localToWorld(&corners[i], local[i]);
}

thread_local uint32_t lastStamp = 0;
}  // namespace

// Every bounds walk has its own stamp (never 0, the stamp of new objects).
uint32_t SceneObject::nextBoundsStamp() {
  if (++lastStamp == 0) lastStamp = 1;
  return lastStamp;
}

void SceneObject::updateWorldBounds() { boundsWalk(nextBoundsStamp()); }

void SceneObject::boundsWalk(uint32_t stamp) {
  // Children before their parent; a frozen or invisible child keeps the boxes
  // its subtree got from updateWorldMatrix.
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    WalkFrame& frame = stack.top();
    SceneObject* child = nextChild(frame);
    if (!child) {
      frame.object->finishBox(true, stamp);
      stack.pop();
    } else if (child->frozen_ || !child->visible_) {
      // keeps its boxes
    } else if (child->children_.empty()) {
      child->finishBox(true, stamp);
    } else {
      stack.push(child);
    }
  }
}

// The box an object ends a visit of the combined walk with. The separate
// walks would give every object the bounds walk reaches the exact box of its
// final matrix, and the others the provisional one; an object listed in more
// than one place is visited more than once, so a visit off the bounds walk's
// paths still makes the exact box when an earlier visit was on them.
void SceneObject::finishBox(bool exact, uint32_t stamp) {
  if (exact || boundsStamp_ == stamp) {
    computeOwnBounds();
    boundsStamp_ = stamp;
  } else {
    setProvisionalBox();
  }
}

// The walk of updateWorldMatrix, each frame knowing whether its path is one
// the bounds walk takes (every object on it below the start visible and not
// frozen). A frozen or self-walking start does the two walks one after the other.
void SceneObject::updateWorldMatricesAndBounds(const Matrix4* parentWorld) {
  if (frozen_ || ownsUpdateWalk()) {
    updateWorldMatrix(parentWorld);
    updateWorldBounds();
    return;
  }
  const uint32_t stamp = nextBoundsStamp();
  computeWorld(parentWorld ? *parentWorld : Matrix4::identity());
  WalkStack stack;
  stack.push(this, true);
  while (!stack.empty()) {
    WalkFrame& frame = stack.top();
    SceneObject* object = frame.object;
    const bool onBoundsPath = frame.flag;
    SceneObject* child = nextChild(frame);
    if (!child) {
      object->finishBox(onBoundsPath, stamp);
      stack.pop();
      continue;
    }
    const bool childOnBoundsPath = onBoundsPath && child->visible_ && !child->frozen_;
    if (child->ownsUpdateWalk()) {
      child->updateWorldMatrix(&object->world);
      if (childOnBoundsPath) child->boundsWalk(stamp);
    } else if (!child->frozen_) {
      child->computeWorld(object->world);
      if (child->children_.empty()) {
        child->finishBox(childOnBoundsPath, stamp);
      } else {
        stack.push(child, childOnBoundsPath);
      }
    }
  }
}

void SceneObject::computeOwnBounds() {
  Vector4 corners[8];
  worldCorners(*this, corners);
  Vector4 lo, hi;
  boxAroundCorners(corners, &lo, &hi);
  worldBoxMin = lo.xyz();
  worldBoxMax = hi.xyz();
  worldBoxExact_ = true;
}

void SceneObject::exactWorldBox(Vector4* lo, Vector4* hi) const {
  if (worldBoxExact_) {
    *lo = getWorldBoxMin();
    *hi = getWorldBoxMax();
    return;
  }
  Vector4 corners[8];
  worldCorners(*this, corners);
  boxAroundCorners(corners, lo, hi);
}

void SceneObject::worldBoxCorners(Vector4 out[8]) const { worldCorners(*this, out); }

}  // namespace arbolux
