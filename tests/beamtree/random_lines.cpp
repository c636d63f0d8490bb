/*
 * Draws pick lines from the caller's generator and formats a line as text. randomLines takes the
 * kind from the line's index and hands it to lineOf, which passes it to one maker or draws the
 * line itself. The makers that aim at a beam start from anyBeam, which turns a PickBeam into a
 * centre, an axis, two normals and sizes without sign, then shift a point or tilt a direction by
 * factors on both sides of a limit. Last, randomLines sets the eye for the kinds whose maker left
 * it empty.
 */
#include "tests/beamtree/random_lines.h"

#include <cmath>
#include <cstdio>

namespace arbolux::test {
namespace {

constexpr float kEndOnAngle = 0.0141437f;  // acos(0.9999): 0.81 degrees

float uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}
template <typename T, size_t N>
T oneOf(std::mt19937& random, const T (&values)[N]) {
  return values[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

Vector4 unit(Vector4 v) {
  v.normalize();
  return v;
}
Vector4 cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Three independent normal draws favour no direction, so their unit vector is spread evenly over
// the sphere. A draw close to zero is repeated, since scaling it up would magnify its rounding.
Vector4 onSphere(std::mt19937& random) {
  std::normal_distribution<float> normal;
  for (;;) {
    Vector4 v(normal(random), normal(random), normal(random));
    if (v.length() > 1e-3f) return unit(v);
  }
}
// x reaches only half as far below zero: half = 12 gives x from -6 to 12, but y and z from -12 to
// 12.
Vector4 inBox(std::mt19937& random, float half) {
  return {uniform(random, -half * 0.5f, half), uniform(random, -half, half),
          uniform(random, -half, half)};
}

// A beam's frame in world space: centre, unit axis, two unit normals.
struct Beam {
  Vector4 centre, axis, n1, n2;
  float radius, half;
};

// One sum tests all three coordinates, since an infinite or NaN term leaves it not finite. A
// negative radius passes, as anyBeam drops the sign.
bool usable(const PickBeam& beam) {
  const Vector4& c = beam.centre;
  return std::isfinite(c.x + c.y + c.z) && std::isfinite(beam.radius) &&
         std::isfinite(beam.length) && beam.radius != 0.0f;
}

Beam anyBeam(const std::vector<PickBeam>& beams, std::mt19937& random) {
  // beams must not be empty: size() - 1 would wrap round to a huge index.
  std::uniform_int_distribution<size_t> pick(0, beams.size() - 1);
  const PickBeam* cylinder = &beams[pick(random)];
  // At most 50 redraws, the last one taken unchecked, so the loop ends even when no beam is
  // usable.
  for (int tries = 0; tries < 50 && !usable(*cylinder); ++tries) cylinder = &beams[pick(random)];
  Beam beam;
  beam.centre = cylinder->centre;
  beam.axis = unit(cylinder->axisZ);
  // The helper must not be parallel to the axis, or the cross product vanishes: axis (1, 0, 0)
  // takes (0, 1, 0) and gets n1 = (0, 0, 1).
  beam.n1 =
      unit(cross(beam.axis, std::fabs(beam.axis.x) < 0.9f ? Vector4(1, 0, 0) : Vector4(0, 1, 0)));
  beam.n2 = cross(beam.axis, beam.n1);
  beam.radius = std::fabs(cylinder->radius);
  beam.half = std::fabs(cylinder->length) * 0.5f;
  return beam;
}

// A unit vector at right angles to the beam's axis, at a random angle.
Vector4 across(const Beam& beam, std::mt19937& random) {
  const float phi = uniform(random, 0.0f, 6.2831853f);
  return beam.n1 * std::cos(phi) + beam.n2 * std::sin(phi);
}

PickLine through(LineKind kind, const Vector4& point, const Vector4& direction,
                 std::mt19937& random, float reach = 60.0f) {
  PickLine line{kind, {}, unit(direction), {}};
  // Slides the origin along the line, so the aimed point stays on it. A negative draw puts the
  // origin past the point, which then lies behind the ray.
  line.origin = point - line.direction * uniform(random, -reach, reach);
  return line;
}

PickLine endOn(const std::vector<PickBeam>& beams, std::mt19937& random) {
  const Beam beam = anyBeam(beams, random);
  const float angles[] = {0.0f, 0.5f, 0.99f, 0.9999f, 1.0f, 1.0001f, 1.01f, 1.5f};
  // The last factor blurs the angle by one part in 10000, so that factor 1.0 falls on either side
  // of the cone's edge.
  const float theta = kEndOnAngle * oneOf(random, angles) * uniform(random, 0.9999f, 1.0001f);
  const Vector4 direction = beam.axis * std::cos(theta) + across(beam, random) * std::sin(theta);
  const float offsets[] = {0.0f, 0.5f, 0.99f, 1.0f, 1.01f, 2.0f};
  // The point may lie up to 40 from the centre whatever the beam's length, and its sideways shift
  // has its own angle, independent of the tilt's.
  const Vector4 point = beam.centre + beam.axis * uniform(random, -40.0f, 40.0f) +
                        across(beam, random) * (beam.radius * oneOf(random, offsets));
  return PickLine{
      LineKind::EndOn, point, unit(direction * (uniform(random, 0, 1) < 0.5f ? -1.0f : 1.0f)), {}};
}

PickLine tangent(const std::vector<PickBeam>& beams, std::mt19937& random) {
  const Beam beam = anyBeam(beams, random);
  const float phi = uniform(random, 0.0f, 6.2831853f);
  const Vector4 normal = beam.n1 * std::cos(phi) + beam.n2 * std::sin(phi);
  // At right angles to both normal and axis, so a line along it touches the cylinder at the point
  // without entering.
  const Vector4 side = beam.n2 * std::cos(phi) - beam.n1 * std::sin(phi);
  const float scales[] = {1.0f, 1.000001f, 0.999999f, 1.001f, 0.999f};
  const Vector4 point = beam.centre + beam.axis * (beam.half * uniform(random, -1.1f, 1.1f)) +
                        normal * (beam.radius * oneOf(random, scales));
  // The share of axis in the direction: 0 runs straight round the side, while 100 leaves about
  // 0.01 radians to the axis, already inside the end-on cone.
  const float mixes[] = {0.0f, 0.01f, 0.3f, 1.0f, 3.0f, 100.0f, 1e4f};
  return through(LineKind::Tangent, point, side + beam.axis * oneOf(random, mixes), random);
}

PickLine throughEnd(const std::vector<PickBeam>& beams, std::mt19937& random) {
  const Beam beam = anyBeam(beams, random);
  const float rims[] = {0.0f, 0.95f, 1.0f, 1.05f};
  const Vector4 point = beam.centre +
                        beam.axis * (beam.half * (uniform(random, 0, 1) < 0.5f ? -1.0f : 1.0f)) +
                        across(beam, random) * (beam.radius * oneOf(random, rims));
  return through(LineKind::ThroughEnd, point, onSphere(random), random);
}

PickLine sideOn(const std::vector<PickBeam>& beams, std::mt19937& random) {
  const Beam beam = anyBeam(beams, random);
  const Vector4 w = across(beam, random);
  // Slopes along the axis just below, at and just above 1e-4, in both directions.
  const float tilts[] = {0.0f, 0.9e-4f, 1e-4f, 1.1e-4f, 3e-4f, -0.9e-4f, -1.1e-4f};
  const Vector4 direction = w + beam.axis * oneOf(random, tilts);
  const float ends[] = {0.5f, 0.99f, 1.0f, 1.01f, 1.1f};
  const Vector4 point = beam.centre + beam.axis * (beam.half * oneOf(random, ends)) +
                        cross(w, beam.axis) * (beam.radius * uniform(random, -1.1f, 1.1f));
  return through(LineKind::SideOn, point, direction, random, 200.0f);
}

PickLine worldAxis(std::mt19937& random) {
  const Vector4 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  return PickLine{LineKind::WorldAxis, inBox(random, 12.0f), oneOf(random, axes), {}};
}

PickLine camera(LineKind kind, std::mt19937& random) {
  // The eye is at least 20 from the world's origin and the target at most 17.4, so they never meet
  // and the direction is defined.
  const Vector4 eye = onSphere(random) * uniform(random, 20.0f, 40.0f);
  const Vector4 target = inBox(random, 10.0f);
  PickLine line{kind, {}, unit(target - eye), eye};
  // Behind: the ray starts beyond its target, the beams it meets lie behind it.
  line.origin = kind == LineKind::Behind ? target + line.direction * uniform(random, 1.0f, 30.0f)
                                         : eye + line.direction * 0.1f;
  if (kind == LineKind::Behind) line.eye = line.origin - line.direction * 0.1f;
  return line;
}

PickLine lineOf(LineKind kind, const std::vector<PickBeam>& beams, std::mt19937& random) {
  switch (kind) {
    case LineKind::Random:
      return PickLine{kind, inBox(random, 25.0f), onSphere(random), {}};
    case LineKind::EndOn:
      return endOn(beams, random);
    case LineKind::Tangent:
      return tangent(beams, random);
    case LineKind::ThroughEnd:
      return throughEnd(beams, random);
    case LineKind::SideOn:
      return sideOn(beams, random);
    case LineKind::WorldAxis:
      return worldAxis(random);
    default:
      return camera(kind, random);
  }
}

}  // namespace

std::string describe(const PickLine& line) {
  char text[256];
  // Nine significant digits bring back the same float, so a failing line can be rebuilt exactly
  // from the message.
  std::snprintf(
      text, sizeof text,
      "%s line: origin (%.9g, %.9g, %.9g) direction (%.9g, %.9g, %.9g) eye (%.9g, %.9g, %.9g)",
      lineKindName(line.kind), line.origin.x, line.origin.y, line.origin.z, line.direction.x,
      line.direction.y, line.direction.z, line.eye.x, line.eye.y, line.eye.z);
  return text;
}

const char* lineKindName(LineKind kind) {
  // In the order of LineKind, which is the index; Count has no name here.
  const char* names[] = {"random",         "camera",  "end-on",     "tangent",
                         "through an end", "side-on", "world axis", "behind"};
  return names[static_cast<int>(kind)];
}

std::vector<PickLine> randomLines(const std::vector<PickBeam>& beams, std::mt19937& random,
                                  int count) {
  std::vector<PickLine> lines;
  for (int i = 0; i < count; ++i) {
    const auto kind = static_cast<LineKind>(i % static_cast<int>(LineKind::Count));
    PickLine line = lineOf(kind, beams, random);
    // An eye behind the ray origin, as a camera's, or anywhere.
    if (kind != LineKind::Camera && kind != LineKind::Behind)
      line.eye = uniform(random, 0, 1) < 0.2f
                     ? inBox(random, 30.0f)
                     : line.origin - line.direction * uniform(random, 0.0f, 5.0f);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace arbolux::test
