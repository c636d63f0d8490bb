#include "beamtree/layout.h"

#include <algorithm>
#include <vector>

#include "base/cancel_poll.h"
#include "beamtree/beam_placement.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The state of one folder whose children are being laid out. Each finished
// child folder hands its subtree extent up, so extents are computed once.
struct LayoutFrame {
  TreeNode* node = nullptr;
  bool alongX = true;
  float unit = 0.0f;  // layout units per kilobyte
  float p = 0.0f;     // running along position of the next child's slot
  size_t next = 0;
  bool haveFolderExtent = false;
  LayoutRect firstFolderExtent;
  LayoutRect childrenExtent;  // union of the finished child folders' extents
};

LayoutFrame enter(TreeNode& node, const LayoutRect& slot, bool alongX) {
  node.slotRect = slot;
  float unit = node.size > 0 ? alongExtent(slot, alongX) / static_cast<float>(node.size) : 0.0f;
  LayoutFrame frame;
  frame.node = &node;
  frame.alongX = alongX;
  frame.unit = unit;
  frame.p = alongMin(slot, alongX);
  return frame;
}

LayoutRect childSlot(LayoutFrame& frame, const TreeNode& child) {
  const LayoutRect& slot = frame.node->slotRect;
  float w = static_cast<float>(child.size) * frame.unit;
  LayoutRect r = frame.alongX ? LayoutRect{frame.p, frame.p + w, slot.minY, slot.maxY}
                              : LayoutRect{slot.minX, slot.maxX, frame.p, frame.p + w};
  frame.p = frame.p + w;
  return r;
}

// Beams of the folder and its files; returns the folder's subtree extent.
LayoutRect finishFolder(const LayoutFrame& frame) {
  TreeNode& node = *frame.node;
  fitBeam(node, frame.alongX, frame.haveFolderExtent ? &frame.firstFolderExtent : nullptr);
  if (node.fileCount > 0) placeFiles(node, frame.alongX);
  LayoutRect extent = node.beamRect;
  for (size_t i = 0; i < node.getChildren().size(); ++i) {
    const TreeNode* child = childNode(node, i);
    if (!child->isFile) break;
    unite(extent, child->beamRect);
  }
  if (frame.haveFolderExtent) unite(extent, frame.childrenExtent);
  return extent;
}

const TreeNode* firstFolderChild(const TreeNode& folder) {
  for (size_t i = 0; i < folder.getChildren().size(); ++i)
    if (!childNode(folder, i)->isFile) return childNode(folder, i);
  return nullptr;
}

// Where the beam must start so that the sub-folders' share of it ends at
// alongEnd and starts no later than firstFolderStart (null: no constraint).
// The sub-folders' share k is that of their cylinder (beam_placement.h), in
// float as it always was. Over 2^24 kilobytes a share below the float's
// precision (under about 2^-24) comes out as 0, and so does that cylinder's
// length: such sub-folders take no share of the beam either, which ends at
// alongEnd without lengthening, instead of a start divided by 0 (infinite,
// or NaN, for a beam that cannot be made).
bool lengthenedStart(const TreeNode& folder, float firstFolderStart, float alongEnd,
                     float* start) {
  if (folder.size <= 0 || folder.leafSize >= folder.size) return false;
  const float k = subfolderShare(folder);
  *start = k > 0.0f ? alongEnd - (alongEnd - firstFolderStart) / k : alongEnd;
  return true;
}

void lengthenToChildren(TreeNode& folder, bool alongX, const LayoutRect* firstFolderExtent) {
  const size_t count = folder.getChildren().size();
  if (count == 0) return;
  LayoutRect& r = folder.beamRect;
  const TreeNode& last = *childNode(folder, count - 1);
  if (folder.fileCount == 0) {
    const TreeNode& first = *childNode(folder, 0);
    alongMin(r, alongX) = std::min(alongMin(r, alongX), alongMin(first.beamRect, alongX));
    alongMax(r, alongX) = std::max(alongMax(r, alongX), alongMax(last.beamRect, alongX));
  } else if (static_cast<size_t>(folder.fileCount) < count) {
    const TreeNode* firstFolder = firstFolderChild(folder);
    if (firstFolder == nullptr) return;
    LayoutRect extent = firstFolderExtent ? *firstFolderExtent : subtreeExtent(*firstFolder);
    float m = std::max(alongMax(r, alongX), alongMax(last.beamRect, alongX));
    float v;
    // Sub-folders without kilobytes take no share of the beam: no lengthening.
    if (!lengthenedStart(folder, alongMin(extent, alongX), m, &v)) return;
    alongMin(r, alongX) = std::min(alongMin(r, alongX), v);
    alongMax(r, alongX) = m;
  }
}

}  // namespace

void resizeCentred(LayoutRect& rect, bool alongX, float length) {
  float c = (alongMin(rect, alongX) + alongMax(rect, alongX)) * 0.5f;
  alongMin(rect, alongX) = c - length * 0.5f;
  alongMax(rect, alongX) = c + length * 0.5f;
}

void fitBeam(TreeNode& folder, bool alongX, const LayoutRect* firstFolderExtent) {
  const LayoutRect& slot = folder.slotRect;
  LayoutRect& r = folder.beamRect;
  r = slot;
  float l = 0.95f * alongExtent(slot, alongX);
  resizeCentred(r, alongX, l);
  lengthenToChildren(folder, alongX, firstFolderExtent);
  // Thinner in proportion to the lengthening; a beam of no length keeps the
  // unlengthened thickness (the limit of the ratio).
  float along = alongExtent(r, alongX);
  float t = along != 0.0f ? 0.35f * l * crossExtent(slot, alongX) / along
                          : 0.35f * crossExtent(slot, alongX);
  float c = (crossMin(r, alongX) + crossMax(r, alongX)) * 0.5f;
  crossMin(r, alongX) = c - t * 0.5f;
  crossMax(r, alongX) = c + t * 0.5f;
}

void placeFiles(TreeNode& folder, bool alongX) {
  const LayoutRect& beam = folder.beamRect;
  float unit =
      folder.size > 0 ? alongExtent(beam, alongX) / static_cast<float>(folder.size) : 0.0f;
  float p = alongMin(beam, alongX);
  for (size_t i = 0; i < folder.getChildren().size(); ++i) {
    TreeNode& file = *childNode(folder, i);
    if (!file.isFile) break;
    float w = static_cast<float>(file.size) * unit;
    LayoutRect& r = file.beamRect;
    alongMin(r, alongX) = p;
    alongMax(r, alongX) = p + w;
    crossMin(r, alongX) = crossMin(beam, alongX);
    crossMax(r, alongX) = crossMax(beam, alongX);
    p = p + w;
  }
}

LayoutRect subtreeExtent(const TreeNode& node) {
  LayoutRect r = node.beamRect;
  std::vector<const TreeNode*> stack{&node};
  while (!stack.empty()) {
    const TreeNode* n = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < n->getChildren().size(); ++i) {
      const TreeNode* child = childNode(*n, i);
      unite(r, child->beamRect);
      if (!child->getChildren().empty()) stack.push_back(child);
    }
  }
  return r;
}

void layoutSlots(TreeNode& node, const LayoutRect& slot, bool alongX,
                 const std::atomic<bool>* cancel) {
  if (node.isFile) {  // a file's beam comes from its folder's placeFiles
    node.slotRect = slot;
    return;
  }
  std::vector<LayoutFrame> stack{enter(node, slot, alongX)};
  CancelPoll poll(cancel);
  for (;;) {
    if (poll.cancelled()) return;
    LayoutFrame& frame = stack.back();
    if (frame.next < frame.node->getChildren().size()) {
      TreeNode& child = *childNode(*frame.node, frame.next++);
      LayoutRect s = childSlot(frame, child);
      if (child.isFile)
        child.slotRect = s;
      else
        stack.push_back(enter(child, s, !frame.alongX));
      continue;
    }
    LayoutRect extent = finishFolder(frame);
    stack.pop_back();
    if (stack.empty()) return;
    LayoutFrame& parent = stack.back();
    if (!parent.haveFolderExtent) {
      parent.firstFolderExtent = extent;
      parent.childrenExtent = extent;
      parent.haveFolderExtent = true;
    } else {
      unite(parent.childrenExtent, extent);
    }
  }
}

}  // namespace arbolux
