// The exact world box of an object: the eight corners of its local box
// carried to world space through its (virtual) localToWorld.
#include <algorithm>

#include "engine/scene_object.h"
#include "engine/walk_stack.h"

namespace arbolux {

void SceneObject::updateWorldBounds() {
  // Children before their parent; a frozen or invisible child keeps the boxes
  // its subtree got from updateWorldMatrix.
  WalkStack stack;
  stack.push(this);
  while (!stack.empty()) {
    WalkFrame& frame = stack.top();
    const auto& list = frame.object->children;
    if (frame.next < list.size()) {
      SceneObject* child = list[frame.next++].get();
      if (!child->frozen && child->visible) stack.push(child);
      continue;
    }
    frame.object->computeOwnBounds();
    stack.pop();
  }
}

void SceneObject::computeOwnBounds() {
  const float x0 = localBoxMin.x, y0 = localBoxMin.y, z0 = localBoxMin.z;
  const float x1 = localBoxMax.x, y1 = localBoxMax.y, z1 = localBoxMax.z;
  boxCorners[0] = Vector4(x0, y0, z0);
  boxCorners[1] = Vector4(x1, y0, z0);
  boxCorners[2] = Vector4(x1, y0, z1);
  boxCorners[3] = Vector4(x0, y0, z1);
  boxCorners[4] = Vector4(x0, y1, z0);
  boxCorners[5] = Vector4(x1, y1, z0);
  boxCorners[6] = Vector4(x1, y1, z1);
  boxCorners[7] = Vector4(x0, y1, z1);
  Vector4 lo(9999999.0f, 9999999.0f, 9999999.0f);
  Vector4 hi(-9999999.0f, -9999999.0f, -9999999.0f);
  for (Vector4& corner : boxCorners) {
    localToWorld(&corner, Vector4(corner));
    lo.set(std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z));
    hi.set(std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z));
  }
  worldBoxMin = lo;
  worldBoxMax = hi;
}

}  // namespace arbolux
