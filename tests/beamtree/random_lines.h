#pragma once
// Pick lines aimed at the awkward places of a beam tree: along and near the
// beams' axes (inside and just outside the end-on cone), grazing the sides,
// through the ends, side-on near the end planes, along the world axes, and
// lines whose beams lie behind the ray origin; plus random and camera-like lines.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "beamtree/pick_rule.h"
#include "math/vector.h"

namespace arbolux::test {

enum class LineKind {
  Random,
  Camera,
  EndOn,
  Tangent,
  ThroughEnd,
  SideOn,
  WorldAxis,
  Behind,
  Count
};

const char* lineKindName(LineKind kind);

struct PickLine {
  LineKind kind;
  Vector4 origin, direction, eye;  // direction of unit length
};

// The line in full, for a failure message.
std::string describe(const PickLine& line);

// Equal bit for bit (as best distances must be).
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// count lines, the kinds in turn, aimed at the beams' cylinders (in world space).
std::vector<PickLine> randomLines(const std::vector<PickBeam>& beams, std::mt19937& random,
                                  int count);

}  // namespace arbolux::test
