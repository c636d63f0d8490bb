#include "beamtree/beam_placement.h"

#include "beamtree/layout_rect.h"
#include "beamtree/layout_walk.h"

namespace arbolux {

float subfolderShare(const TreeNode& folder) {
  return layout_walk::subfolderShare(folder.size, folder.leafSize);
}

float beamRadiusOf(const LayoutRect& beam, bool alongX) {
  return crossExtent(beam, alongX) * 0.5f;
}

float folderBeamLengthOf(const LayoutRect& beam, bool alongX, int64_t fileCount, float share) {
  float along = alongExtent(beam, alongX);
  return fileCount > 0 ? along * share : along;
}

float folderBeamShiftOf(const LayoutRect& beam, bool alongX, float share) {
  float a = alongExtent(beam, alongX);
  return (a - a * share) * 0.5f;
}

float fileBeamLengthOf(const LayoutRect& beam, bool alongX) { return alongExtent(beam, alongX); }

void placeFolderDimensions(TreeNode& folder, bool alongX) {
  folder.beamRadius = beamRadiusOf(folder.beamRect, alongX);
  folder.beamLength =
      folderBeamLengthOf(folder.beamRect, alongX, folder.fileCount, subfolderShare(folder));
}

void placeFolder(TreeNode& folder, bool alongX, const TreeNode* parent) {
  const LayoutRect& r = folder.beamRect;
  folder.beamShift = folderBeamShiftOf(r, alongX, subfolderShare(folder));
  const Vector3 at = parent ? folderPositionOf(r, folder.beamShift, alongX, &parent->beamRect,
                                               parent->beamShift)
                            : folderPositionOf(r, folder.beamShift, alongX, nullptr, 0.0f);
  folder.setPosition(at.x, at.y, at.z);
  folder.setRotation(folderYawOf(parent != nullptr, parent && parent->turnFlag), 0.0f, 0.0f);
  folder.turnFlag = parent && !parent->turnFlag;
}

Vector3 folderPositionOf(const LayoutRect& r, float shift, bool alongX,
                         const LayoutRect* parentBeam, float parentShift) {
  float cx = centreX(r), cy = centreY(r);
  if (parentBeam == nullptr) return {0.0f, cy, cx + shift};
  const LayoutRect& pr = *parentBeam;
  float w = r.maxX - r.minX, h = r.maxY - r.minY;
  float pw = pr.maxX - pr.minX, ph = pr.maxY - pr.minY;
  float pcx = centreX(pr), pcy = centreY(pr);
  if (alongX) return {(h + pw) * 0.5f, (cx - pcx) - shift, (cy - pcy) - parentShift};
  return {(w + ph) * 0.5f, (cy - pcy) + shift, (cx - pcx) - parentShift};
}

float folderYawOf(bool hasParent, bool parentTurned) {
  if (!hasParent) return 0.0f;
  return parentTurned ? kQuarterTurn : -kQuarterTurn;
}

Vector3 filePositionOf(const LayoutRect& r, bool alongX, const LayoutRect& folderBeam,
                       float folderShift) {
  float cx = centreX(r), cy = centreY(r);
  float pcx = centreX(folderBeam), pcy = centreY(folderBeam);
  if (alongX) return {0.0f, cy - pcy, (cx - pcx) - folderShift};
  return {0.0f, cx - pcx, (cy - pcy) - folderShift};
}

void placeFileDimensions(TreeNode& file, bool alongX) {
  file.beamRadius = beamRadiusOf(file.beamRect, alongX);
  file.beamLength = fileBeamLengthOf(file.beamRect, alongX);
}

void placeFile(TreeNode& file, bool alongX, const TreeNode& folder) {
  const Vector3 at = filePositionOf(file.beamRect, alongX, folder.beamRect, folder.beamShift);
  file.setPosition(at.x, at.y, at.z);
}

}  // namespace arbolux
