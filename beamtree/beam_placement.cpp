/*
 * Derives cylinder sizes and parent-relative positions from layout rectangles. A folder's shift
 * moves its cylinder off the centre of its beam, so its children's positions must subtract that
 * same shift to land in its frame.
 */
#include "beamtree/beam_placement.h"

#include "beamtree/layout_rect.h"

namespace arbolux {

float beamRadiusOf(const LayoutRect& beam, bool alongX) {
  return crossExtent(beam, alongX) * 0.5f;
}

float folderBeamLengthOf(const LayoutRect& beam, bool alongX, int64_t fileCount, float share) {
  float along = alongExtent(beam, alongX);
  return fileCount > 0 ? along * share : along;
}

float folderBeamShiftOf(const LayoutRect& beam, bool alongX, float share) {
  float a = alongExtent(beam, alongX);
  // Keeps the far end in place: a beam 10 long with share 0.6 gets a cylinder 6 long shifted by 2,
  // covering 4 to 10.
  return (a - a * share) * 0.5f;
}

float fileBeamLengthOf(const LayoutRect& beam, bool alongX) { return alongExtent(beam, alongX); }

Vector3 folderPositionOf(const LayoutRect& r, float shift, bool alongX,
                         const LayoutRect* parentBeam, float parentShift) {
  float cx = centreX(r), cy = centreY(r);
  if (parentBeam == nullptr) return {0.0f, cy, cx + shift};
  const LayoutRect& pr = *parentBeam;
  float w = r.maxX - r.minX, h = r.maxY - r.minY;
  float pw = pr.maxX - pr.minX, ph = pr.maxY - pr.minY;
  float pcx = centreX(pr), pcy = centreY(pr);
  // The height is half of each beam's width, so child rests on parent. Taking pw as the parent's
  // width assumes it runs along the other axis.
  if (alongX) return {(h + pw) * 0.5f, (cx - pcx) - shift, (cy - pcy) - parentShift};
  return {(w + ph) * 0.5f, (cy - pcy) + shift, (cx - pcx) - parentShift};
}

float folderYawOf(bool hasParent, bool parentTurned) {
  if (!hasParent) return 0.0f;
  // Opposite signs make a turn cancel its parent's instead of adding up down the tree.
  return parentTurned ? kQuarterTurn : -kQuarterTurn;
}

Vector3 filePositionOf(const LayoutRect& r, bool alongX, const LayoutRect& folderBeam,
                       float folderShift) {
  float cx = centreX(r), cy = centreY(r);
  float pcx = centreX(folderBeam), pcy = centreY(folderBeam);
  if (alongX) return {0.0f, cy - pcy, (cx - pcx) - folderShift};
  return {0.0f, cx - pcx, (cy - pcy) - folderShift};
}

}  // namespace arbolux
