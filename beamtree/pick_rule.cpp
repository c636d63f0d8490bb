#include "beamtree/pick_rule.h"

#include <cmath>

#include "beamtree/beam_list.h"

namespace arbolux {
namespace {

constexpr float kAcrossAxis = 0.0001f;  // |local z| of a ray at right angles to the beam
constexpr float kTouching = 0.0001f;    // discriminant of a line that grazes the side
constexpr float kHugeBox = 1000.0f;

float square(float v) { return v * v; }

bool between(float t, float t1, float t2) { return (t >= t1 && t <= t2) || (t >= t2 && t <= t1); }

}  // namespace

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

// The axes as a scene object's directionToWorld gives them: each unit point
// carried to world space, less the carried origin (which rounds, so the
// matrix rows themselves would not do), and the carried origin as the centre.
PickBeam pickBeamOf(const Matrix4& world, float radius, float length) {
  const Vector4 origin = vec4Transform(Vector4(0.0f, 0.0f, 0.0f, 1.0f), world);
  const auto axis = [&](const Vector4& unit) {
    const Vector4 moved = vec4Transform(unit, world);
    return Vector4(moved.x - origin.x, moved.y - origin.y, moved.z - origin.z, moved.w);
  };
  return {axis(Vector4(1.0f, 0.0f, 0.0f)), axis(Vector4(0.0f, 1.0f, 0.0f)),
          axis(Vector4(0.0f, 0.0f, 1.0f)), origin, radius, length};
}

PickBeam pickBeamOf(const BeamInstance& beam) {
  return pickBeamOf(beamWorld(beam), beam.radius, beam.length);
}

bool passesPickFilters(float radius, float length, const Vector4& worldBoxLo,
                       const Vector4& worldBoxHi) {
  if (radius == 0.0f || length == 0.0f) return false;
  // Written so that a NaN diagonal fails too.
  return (worldBoxHi - worldBoxLo).length() < kHugeBox;
}

bool rayHitsBeam(const PickBeam& beam, const Vector4& o, const Vector4& dir) {
  const Vector4 &ax = beam.axisX, &ay = beam.axisY, &az = beam.axisZ;
  const Vector4 q = o - beam.centre;
  const Vector4 p(q.dot(ax), q.dot(ay), q.dot(az));
  const float r2 = beam.radius * beam.radius;
  const float h = 0.5f * beam.length;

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
