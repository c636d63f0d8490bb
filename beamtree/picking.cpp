#include "beamtree/picking.h"

#include <cmath>
#include <vector>

namespace arbolux {
namespace {

constexpr float kAcrossAxis = 0.0001f;  // |local z| of a ray at right angles to the beam
constexpr float kTouching = 0.0001f;    // discriminant of a line that grazes the side
constexpr float kHugeBox = 1000.0f;

float square(float v) { return v * v; }

bool isCandidate(const TreeNode& node, const Vector4& origin, const Vector4& direction) {
  return passesPickFilters(node) && rayHitsBeam(node, origin, direction);
}

bool between(float t, float t1, float t2) {
  return (t >= t1 && t <= t2) || (t >= t2 && t <= t1);
}

}  // namespace

bool passesPickFilters(const TreeNode& node) {
  // A beam whose cylinder was never made is not drawn, so it cannot be pointed at.
  if (!node.isMeshReady() || node.beamRadius == 0.0f || node.beamLength == 0.0f) return false;
  // Written so that a NaN diagonal fails too.
  return (node.getWorldBoxMax() - node.getWorldBoxMin()).length() < kHugeBox;
}

PickRay pickRayThrough(int mouseX, int mouseY, const Viewport& viewport, const Matrix4& projection,
                       const Matrix4& view, const Matrix4& world) {
  const float x = static_cast<float>(mouseX), y = static_cast<float>(mouseY);
  Vector3 n = vec3Unproject(Vector3(x, y, 0.0f), viewport, projection, view, world);
  Vector3 f = vec3Unproject(Vector3(x, y, 1.0f), viewport, projection, view, world);
  PickRay ray;
  ray.origin = Vector4(n.x, n.y, n.z);
  ray.direction = Vector4(f.x, f.y, f.z) - ray.origin;
  ray.direction.normalize();
  return ray;
}

TreeNode* pickNode(TreeNode* node, const Vector4& rayOrigin, const Vector4& rayDirection,
                   const Vector4& eye, float& best) {
  // Because best only decreases, the recursive search's answer is the last
  // improving node in pre-order; the stack visits the nodes in that order.
  TreeNode* found = nullptr;
  // Kept between calls: picking runs every frame and need not allocate.
  thread_local std::vector<TreeNode*> stack;
  stack.clear();
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    TreeNode* current = stack.back();
    stack.pop_back();
    if (isCandidate(*current, rayOrigin, rayDirection)) {
      float d = (current->getWorldPosition() - eye).length();
      if (d < best) {
        best = d;
        found = current;
      }
    }
    const auto& children = current->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto* child = dynamic_cast<TreeNode*>(it->get())) stack.push_back(child);
    }
  }
  return found;
}

bool rayHitsBeam(const TreeNode& node, const Vector4& o, const Vector4& dir) {
  Vector4 ax, ay, az;
  node.directionToWorld(&ax, Vector4(1.0f, 0.0f, 0.0f));
  node.directionToWorld(&ay, Vector4(0.0f, 1.0f, 0.0f));
  node.directionToWorld(&az, Vector4(0.0f, 0.0f, 1.0f));
  const Vector4 q = o - node.getWorldPosition();
  const Vector4 p(q.dot(ax), q.dot(ay), q.dot(az));
  const float r2 = node.beamRadius * node.beamRadius;
  const float h = 0.5f * node.beamLength;

  if (std::fabs(az.dot(dir)) >= kEndOnCosine) return square(p.x) + square(p.y) <= r2;

  const Vector4 v(dir.dot(ax), dir.dot(ay), dir.dot(az));
  const float b = v.x * p.x + v.y * p.y;
  const float a = square(v.x) + square(v.y);
  const float c = square(p.x) + square(p.y) - r2;
  if (std::fabs(v.z) <= kAcrossAxis) {
    if (std::fabs(p.z) > h) return false;
    return b * b - a * c >= 0.0f;
  }

  // Oblique: count the crossings with the two caps and the side.
  int count = 0;
  const float t1 = (-h - p.z) / v.z;
  if (square(p.x + t1 * v.x) + square(p.y + t1 * v.y) <= r2) count = 1;
  const float t2 = (h - p.z) / v.z;
  if (square(p.x + t2 * v.x) + square(p.y + t2 * v.y) <= r2) count += 1;
  if (count == 2) return true;
  const float d = b * b - a * c;
  if (d < 0.0f) return false;
  if (d <= kTouching) {
    if (between(-b / a, t1, t2)) count += 1;
  } else {
    const float s = std::sqrt(d);
    if (between((-b - s) / a, t1, t2)) {
      count += 1;
      if (count == 2) return true;
    }
    if (between((s - b) / a, t1, t2)) count += 1;
  }
  return count > 0;
}

}  // namespace arbolux
