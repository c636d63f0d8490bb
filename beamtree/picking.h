#pragma once
// Picking: which beam lies under the mouse pointer. A pick ray runs from the
// near to the far plane through the pointer; among all nodes whose closed
// cylinder the ray's whole line meets, the one whose cylinder centre is
// nearest to the eye wins.
#include "math/matrix.h"
#include "nodes/tree_node.h"

namespace arbolux {

// Nothing is nearer than this start value of the best distance.
constexpr float kPickStartDistance = 99999.0f;
// From this |cosine| between a ray and a beam's axis on, the ray looks into
// the beam end-on: it meets the beam when its origin lies within the radius
// of the axis line, whatever the beam's length and wherever the beam lies.
constexpr float kEndOnCosine = 0.9999f;

struct PickRay {
  Vector4 origin;     // on the near plane
  Vector4 direction;  // unit length, toward the far plane
};

// The ray through the pixel (mouseX, mouseY), unprojected at depths 0 and 1.
PickRay pickRayThrough(int mouseX, int mouseY, const Viewport& viewport, const Matrix4& projection,
                       const Matrix4& view, const Matrix4& world);

// The tests of a node that do not depend on the ray: a cylinder of non-zero
// radius and length, and a world-box diagonal below 1000 (not a number fails).
bool passesPickFilters(const TreeNode& node);

// Searches node and everything below it (children in list order, each node
// before its children). Returns the last node in that order whose centre
// distance to eye is strictly below best, lowering best each time; none when
// nothing in the subtree lowered it. Nodes without a built mesh (meshReady
// false: not drawn) and nodes whose world-box diagonal is not below 1000 (or
// not a number) are skipped, but their children are still searched.
// Runs on an explicit stack: trees may be 10,000 levels deep.
TreeNode* pickNode(TreeNode* node, const Vector4& rayOrigin, const Vector4& rayDirection,
                   const Vector4& eye, float& best);

// True when the line through the ray (behind the origin too) meets the node's
// closed cylinder: radius beamRadius, along its local z from -beamLength/2 to
// +beamLength/2.
bool rayHitsBeam(const TreeNode& node, const Vector4& rayOrigin, const Vector4& rayDirection);

}  // namespace arbolux
