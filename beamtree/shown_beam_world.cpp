#include "beamtree/shown_beam_world.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "beamtree/beam_placement.h"
#include "beamtree/layout.h"
#include "render/mesh.h"

namespace arbolux {

namespace {

using Index = FileTree::Index;

// A built folder is visible unless its kilobytes all lie in its files.
bool folderVisible(const FileTree& t, Index i) { return t.leafKilobytes(i) != t.kilobytes(i); }

}  // namespace

void placeEntry(const FileTree& t, Index top, Index i, bool alongX, const Matrix4& parentWorld,
                Matrix4* world) {
  const Index parent = t.parent(i);
  if (t.isFile(i)) {
    const Vector3 at =
        filePositionOf(t.beamRect(i), alongX, t.beamRect(parent), t.beamShift(parent));
    placeInWorld(world, parentWorld, at, Vector3());
    return;
  }
  const bool root = i == top;
  const Vector3 at = root ? folderPositionOf(t.beamRect(i), t.beamShift(i), alongX, nullptr, 0.0f)
                          : folderPositionOf(t.beamRect(i), t.beamShift(i), alongX,
                                             &t.beamRect(parent), t.beamShift(parent));
  const Vector3 turn(folderYawOf(!root, !root && t.turned(parent)), 0.0f, 0.0f);
  placeInWorld(world, parentWorld, at, turn);
}

Matrix4 entryWorld(const FileTree& t, Index top, Index i) {
  thread_local std::vector<Index> path;  // i up to top
  path.clear();
  for (Index at = i; at != top; at = t.parent(at)) path.push_back(at);
  path.push_back(top);
  Matrix4 world = Matrix4::identity(), placed;
  bool alongX = kTreeRootAlongX;
  for (size_t k = path.size(); k-- > 0;) {
    const Index at = path[k];
    if (at != top && !t.isFile(at)) alongX = !alongX;
    placeEntry(t, top, at, alongX, world, &placed);
    world = placed;
  }
  return world;
}

bool entryDrawn(const FileTree& t, Index i) {
  if (t.kilobytes(t.isFile(i) ? t.parent(i) : i) <= 0) return false;
  const float radius = t.beamRadius(i);
  return cylinderShapeValid(radius, radius, t.beamLength(i)) &&
         (t.isFile(i) || folderVisible(t, i));
}

// Above a built folder every folder holds more kilobytes than its own files,
// and is drawn, unless its sum was held at the end of the range (and then so
// were those of all folders above it): on the way up from a drawn entry only
// a file's folder can be undrawn, or in a tree of such sums any folder.
bool onBoundsPath(const FileTree& t, Index top, Index i) {
  if (top != 0) return false;  // the ancestors of a folder shown as the root are not drawn
  if (i == top) return true;
  Index above = t.parent(i);
  if (!folderVisible(t, above)) return false;
  if (t.kilobytes(top) < std::numeric_limits<int64_t>::max()) return true;
  for (; above != FileTree::kNone; above = t.parent(above))
    if (!folderVisible(t, above)) return false;
  return true;
}

}  // namespace arbolux
