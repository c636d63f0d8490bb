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
  float cx = centreX(r), cy = centreY(r);
  if (parent == nullptr) {
    folder.setPosition(0.0f, cy, cx + folder.beamShift);
    folder.setRotation(0.0f, 0.0f, 0.0f);
    folder.turnFlag = false;
    return;
  }
  const LayoutRect& pr = parent->beamRect;
  float w = r.maxX - r.minX, h = r.maxY - r.minY;
  float pw = pr.maxX - pr.minX, ph = pr.maxY - pr.minY;
  float pcx = centreX(pr), pcy = centreY(pr);
  if (alongX)
    folder.setPosition((h + pw) * 0.5f, (cx - pcx) - folder.beamShift,
                       (cy - pcy) - parent->beamShift);
  else
    folder.setPosition((w + ph) * 0.5f, (cy - pcy) + folder.beamShift,
                       (cx - pcx) - parent->beamShift);
  folder.setRotation(parent->turnFlag ? kQuarterTurn : -kQuarterTurn, 0.0f, 0.0f);
  folder.turnFlag = !parent->turnFlag;
}

void placeFileDimensions(TreeNode& file, bool alongX) {
  file.beamRadius = beamRadiusOf(file.beamRect, alongX);
  file.beamLength = fileBeamLengthOf(file.beamRect, alongX);
}

void placeFile(TreeNode& file, bool alongX, const TreeNode& folder) {
  float cx = centreX(file.beamRect), cy = centreY(file.beamRect);
  float pcx = centreX(folder.beamRect), pcy = centreY(folder.beamRect);
  if (alongX)
    file.setPosition(0.0f, cy - pcy, (cx - pcx) - folder.beamShift);
  else
    file.setPosition(0.0f, cx - pcx, (cy - pcy) - folder.beamShift);
}

}  // namespace arbolux
