#pragma once
// The world box of a local box under a world matrix, as the scene's walks
// make an object's: exact, around the eight corners carried to world space,
// or provisional, the two corners lo and hi carried over (a box that need
// not hold the others). Whatever must agree with an object's world box to
// the bit makes it here.
#include "math/matrix.h"

namespace arbolux {

// The corners (x, y, z, 1) x world of the box lo..hi, in the order of
// SceneObject::worldBoxCorners.
void worldBoxCornersOf(const Vector4& lo, const Vector4& hi, const Matrix4& world,
                       Vector4 corners[8]);
// The box around eight corners; a coordinate beyond +-9999999 in all of them
// stops there.
void boxAroundCorners(const Vector4 corners[8], Vector4* lo, Vector4* hi);
// The box around the eight corners of lo..hi under world.
void exactWorldBoxOf(const Vector4& lo, const Vector4& hi, const Matrix4& world, Vector4* outLo,
                     Vector4* outHi);
// lo and hi carried to world space, each alone.
void provisionalWorldBoxOf(const Vector4& lo, const Vector4& hi, const Matrix4& world,
                           Vector4* outLo, Vector4* outHi);

}  // namespace arbolux
