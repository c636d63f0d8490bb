#pragma once
// Turns an entry's beam footprint into a cylinder: radius, length, the shift
// of a folder's own cylinder along its beam, and the position (and quarter
// turn) relative to the parent's frame. The layout plane's x axis is the
// world z axis, its y axis the world y axis; world x is the stacking height.
#include <cstdint>

#include "math/vector.h"
#include "tree/layout_rect.h"

namespace arbolux {

// The cylinder's values from a beam's footprint (share: the sub-folders'
// share of the folder's kilobytes, layout_walk::subfolderShare):
// half its width across; a folder's length, its sub-folders' part of the
// beam (all of it without files); the shift of a folder's cylinder along its
// beam, past its files; a file's length, its segment's.
float beamRadiusOf(const LayoutRect& beam, bool alongX);
float folderBeamLengthOf(const LayoutRect& beam, bool alongX, int64_t fileCount, float share);
float folderBeamShiftOf(const LayoutRect& beam, bool alongX, float share);
float fileBeamLengthOf(const LayoutRect& beam, bool alongX);

// A folder's position in its parent's frame (parentBeam null: the root's,
// in the scene's), and its turn about x (yaw) for a parent turned or not.
Vector3 folderPositionOf(const LayoutRect& beam, float shift, bool alongX,
                         const LayoutRect* parentBeam, float parentShift);
float folderYawOf(bool hasParent, bool parentTurned);
// A file's position on its folder's axis, in the folder's frame.
Vector3 filePositionOf(const LayoutRect& beam, bool alongX, const LayoutRect& folderBeam,
                       float folderShift);

// The quarter turn of the beam tree (slightly less than pi/2).
constexpr float kQuarterTurn = 1.57075f;

}  // namespace arbolux
