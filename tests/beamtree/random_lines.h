#pragma once
// Pick lines aimed at the awkward places of a beam tree: along and near the
// beams' axes (inside and just outside the end-on cone), grazing the sides,
// through the ends, side-on near the end planes, along the world axes, and
// lines whose beams lie behind the ray origin; plus random and camera-like lines.
#include <random>
#include <vector>

#include "math/vector.h"
#include "tests/beamtree/random_beam_tree.h"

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

// count lines, the kinds in turn.
std::vector<PickLine> randomLines(const BeamTreeRig& rig, std::mt19937& random, int count);

}  // namespace arbolux::test
