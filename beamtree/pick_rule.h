#pragma once
// The picking rule, whatever holds the beams: a pick ray runs from the near
// to the far plane through the pointer; among the beams that can be pointed
// at whose closed cylinder the ray's whole line meets, the one whose centre
// is nearest to the eye wins. The full search over the beams shown
// (beam_picking.h) and the pick index (beam_pick_index.h) both decide with
// these functions, so that they agree bit for bit.
#include "math/matrix.h"
#include "render/beam_instance.h"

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

// A beam's cylinder in world space, read off its world matrix: the rows 0..2
// are the images of the local unit axes, row 3 the centre. The cylinder has
// its radius around local z, from -length/2 to +length/2.
struct PickBeam {
  Vector4 axisX, axisY, axisZ;
  Vector4 centre;
  float radius = 0.0f, length = 0.0f;
};

PickBeam pickBeamOf(const Matrix4& world, float radius, float length);
PickBeam pickBeamOf(const BeamInstance& beam);

// The tests of a drawn beam that do not depend on the ray: a cylinder of
// non-zero radius and length, and a world-box diagonal below 1000 (not a
// number fails).
bool passesPickFilters(float radius, float length, const Vector4& worldBoxLo,
                       const Vector4& worldBoxHi);

// True when the line through the ray (behind the origin too) meets the
// beam's closed cylinder.
bool rayHitsBeam(const PickBeam& beam, const Vector4& rayOrigin, const Vector4& rayDirection);

// The distance from the eye to the beam's centre: what the pick minimises.
inline float centreDistance(const PickBeam& beam, const Vector4& eye) {
  return (beam.centre - eye).length();
}

// One step of a search in pick order: when the line meets the beam and its
// centre lies strictly nearer than best, lowers best and returns true.
inline bool lowersBest(const PickBeam& beam, const Vector4& rayOrigin, const Vector4& rayDirection,
                       const Vector4& eye, float& best) {
  if (!rayHitsBeam(beam, rayOrigin, rayDirection)) return false;
  const float d = centreDistance(beam, eye);
  if (!(d < best)) return false;
  best = d;
  return true;
}

}  // namespace arbolux
