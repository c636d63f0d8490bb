// The walks of SceneObject over its subtree, each on an explicit stack
// (WalkStack) in the order the plain recursion would visit: per frame
// update, world matrices, the visibility and freeze flags, and kill.
#include <cstdint>
#include <cstring>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/walk_stack.h"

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
  picked = false;
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    SceneObject* child = nextChild(stack.top());
    if (!child) {
      stack.pop();
    } else if (child->frozen) {
      // skipped with its subtree
    } else if (child->ownsUpdateWalk()) {
      child->update(seconds);
    } else {
      if (child->picked) child->picked = false;  // leaves the cache line clean otherwise
      if (!child->children.empty()) stack.push(child);
    }
  }
}

void SceneObject::updateWorldMatrix(const Matrix4* parentWorld) {
  if (frozen) return;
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
    } else if (!child->frozen) {
      child->computeWorld(object->world);
      if (child->children.empty()) {
        child->setProvisionalBox();
      } else {
        stack.push(child);
      }
    }
  }
}

void SceneObject::computeWorld(const Matrix4& parentWorld) {
  // T x parent: the parent's rows, with row 3 moved by the position.
  const float* p = parentWorld.data();
  std::memcpy(world.m, p, 12 * sizeof(float));
  const float x = position.x, y = position.y, z = position.z;
  for (int j = 0; j < 4; ++j)
    world.m[3][j] = x * p[j] + y * p[4 + j] + z * p[8 + j] + p[12 + j];
  if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) return;
  const Quaternion q = quaternionRotationYawPitchRoll(rotation.y, rotation.x, rotation.z);
  world = matrixMultiply(matrixRotationQuaternion(q), world);
}

void SceneObject::setProvisionalBox() {
  worldBoxExact = false;
  if (ownsUpdateWalk()) {
    localToWorld(&worldBoxMin, localBoxMin);
    localToWorld(&worldBoxMax, localBoxMax);
  } else {
    worldBoxMin = vec4Transform(localBoxMin, world);
    worldBoxMax = vec4Transform(localBoxMax, world);
  }
}

void SceneObject::setVisible(bool value) {
  forEachPreOrder(this, [value](SceneObject* object) { object->visible = value; });
}

void SceneObject::setFrozen(bool value) {
  forEachPreOrder(this, [value](SceneObject* object) { object->frozen = value; });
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
