#pragma once
// Where the beams of the root shown stand, read from the file tree of arrays
// laid out and built with that root: an entry's world matrix as the engine's
// walk makes it for a scene object placed so under its folder's, whether the
// beam is drawn, and whether the walk gives it the exact world box or the
// provisional one.
#include "math/matrix.h"
#include "tree/file_tree.h"

namespace arbolux {

// The world matrix of built entry i under its parent's world: a
// folder (alongX its direction) placed and turned as the build places it,
// top as the root; a file (alongX its folder's) on its folder's axis.
void placeEntry(const FileTree& t, FileTree::Index top, FileTree::Index i, bool alongX,
                const Matrix4& parentWorld, Matrix4* world);
// The same from top down to i (a step per level), under the identity: the
// world of the scene's root object and of the ancestors of a folder shown
// as the root, which stand unturned at the origin.
Matrix4 entryWorld(const FileTree& t, FileTree::Index top, FileTree::Index i);

// Whether entry i of top's subtree has a beam drawn in the scene: it is
// built (a folder with kilobytes, or a file in one), its cylinder can be
// made, and it is visible (not a folder whose kilobytes all lie in its
// files, which has no length).
bool entryDrawn(const FileTree& t, FileTree::Index i);

// Whether the scene's bounds walk reaches drawn entry i (it and every entry
// above it visible): then its world box is the exact one, else the
// provisional one.
bool onBoundsPath(const FileTree& t, FileTree::Index top, FileTree::Index i);

}  // namespace arbolux
