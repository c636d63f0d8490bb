#include "beamtree/beam_placement.h"

#include "beamtree/layout_rect.h"
#include "beamtree/layout_walk.h"

namespace arbolux {

float subfolderShare(const TreeNode& folder) {
  return layout_walk::subfolderShare(folder.size, folder.leafSize);
}

void placeFolderDimensions(TreeNode& folder, bool alongX) {
  const LayoutRect& r = folder.beamRect;
  folder.beamRadius = crossExtent(r, alongX) * 0.5f;
  float along = alongExtent(r, alongX);
  folder.beamLength = folder.fileCount > 0 ? along * subfolderShare(folder) : along;
}

void placeFolder(TreeNode& folder, bool alongX, const TreeNode* parent) {
  const LayoutRect& r = folder.beamRect;
  float a = alongExtent(r, alongX);
  folder.beamShift = (a - a * subfolderShare(folder)) * 0.5f;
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
  file.beamRadius = crossExtent(file.beamRect, alongX) * 0.5f;
  file.beamLength = alongExtent(file.beamRect, alongX);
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
