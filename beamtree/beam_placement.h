#pragma once
// Turns a node's beam footprint into a cylinder: radius, length, the shift of
// a folder's own cylinder along its beam, and the position (and quarter turn)
// relative to the parent's frame. The layout plane's x axis is the world z
// axis, its y axis the world y axis; world x is the stacking height.
#include "nodes/tree_node.h"

namespace arbolux {

// The share of a folder's kilobytes that lies in its sub-folders
// (0 for a folder without kilobytes).
float subfolderShare(const TreeNode& folder);

// beamRadius and beamLength of a folder: its cylinder covers the sub-folders'
// part of the beam only.
void placeFolderDimensions(TreeNode& folder, bool alongX);
// beamShift, position, and for a non-root folder (parent given) the quarter
// turn and turnFlag. parent is null for the root, which hangs under the
// scene's root object.
void placeFolder(TreeNode& folder, bool alongX, const TreeNode* parent);

// beamRadius and beamLength of a file (alongX: its folder's direction).
void placeFileDimensions(TreeNode& file, bool alongX);
// Position on the folder's axis, in the folder's frame.
void placeFile(TreeNode& file, bool alongX, const TreeNode& folder);

// The cylinder's values from a beam's footprint (share: subfolderShare):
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
