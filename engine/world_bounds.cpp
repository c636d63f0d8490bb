// The exact world box of an object: the eight corners of its local box
// carried to world space through its localToWorld; the bounds walk, and the
// walk that makes world matrices and boxes together.
#include <algorithm>

#include "engine/scene_object.h"
#include "engine/walk_stack.h"

namespace arbolux {

namespace {
struct Row {
  float v[4];
};

Row scaled(float s, const float* row) { return {{s * row[0], s * row[1], s * row[2], s * row[3]}}; }

Row sum(const Row& a, const Row& b) {
  return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

// The corners (x, y, z, 1) x world in the order of worldBoxCorners. Each is
// ((x m0 + y m1) + z m2) + m3, the sum vec4Transform forms, with the
// products shared between corners.
void transformCorners(const Vector4& lo, const Vector4& hi, const Matrix4& world, Row* out) {
  const Row x0 = scaled(lo.x, world.m[0]), x1 = scaled(hi.x, world.m[0]);
  const Row y0 = scaled(lo.y, world.m[1]), y1 = scaled(hi.y, world.m[1]);
  const Row z0 = scaled(lo.z, world.m[2]), z1 = scaled(hi.z, world.m[2]);
  const Row w = {{world.m[3][0], world.m[3][1], world.m[3][2], world.m[3][3]}};
  const Row x0y0 = sum(x0, y0), x1y0 = sum(x1, y0), x0y1 = sum(x0, y1), x1y1 = sum(x1, y1);
  out[0] = sum(sum(x0y0, z0), w);
  out[1] = sum(sum(x1y0, z0), w);
  out[2] = sum(sum(x1y0, z1), w);
  out[3] = sum(sum(x0y0, z1), w);
  out[4] = sum(sum(x0y1, z0), w);
  out[5] = sum(sum(x1y1, z0), w);
  out[6] = sum(sum(x1y1, z1), w);
  out[7] = sum(sum(x0y1, z1), w);
}

// The corners of the object's local box in world space, in the order of worldBoxCorners.
void worldCorners(const SceneObject& object, Row* corners) {
  const Vector4& lo = object.getLocalBoxMin();
  const Vector4& hi = object.getLocalBoxMax();
  if (!object.ownsUpdateWalk()) {
    transformCorners(lo, hi, object.world, corners);
    return;
  }
  const Vector4 local[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                            {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  for (int i = 0; i < 8; ++i) {
    Vector4 corner;
    object.localToWorld(&corner, local[i]);
    corners[i] = {{corner.x, corner.y, corner.z, corner.w}};
  }
}

void boxAround(const Row* corners, Vector4* lo, Vector4* hi) {
  float loX = 9999999.0f, loY = 9999999.0f, loZ = 9999999.0f;
  float hiX = -9999999.0f, hiY = -9999999.0f, hiZ = -9999999.0f;
  for (int i = 0; i < 8; ++i) {
    const float* c = corners[i].v;
    loX = std::min(loX, c[0]);
    loY = std::min(loY, c[1]);
    loZ = std::min(loZ, c[2]);
    hiX = std::max(hiX, c[0]);
    hiY = std::max(hiY, c[1]);
    hiZ = std::max(hiZ, c[2]);
  }
  *lo = Vector4(loX, loY, loZ);
  *hi = Vector4(hiX, hiY, hiZ);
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
  Row corners[8];
  worldCorners(*this, corners);
  Vector4 lo, hi;
  boxAround(corners, &lo, &hi);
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
  Row corners[8];
  worldCorners(*this, corners);
  boxAround(corners, lo, hi);
}

void SceneObject::worldBoxCorners(Vector4 out[8]) const {
  Row corners[8];
  worldCorners(*this, corners);
  for (int i = 0; i < 8; ++i) {
    const float* c = corners[i].v;
    out[i] = Vector4(c[0], c[1], c[2], c[3]);
  }
}

}  // namespace arbolux
