#pragma once
// The planar layout's walk over a tree that gives its entries' sizes and
// layout rectangles (the file tree through its read handle: layout.cpp), on
// an explicit stack; its steps, the fitting of a folder's beam and the
// cutting of its files' segments, are the layout's float operations
// wherever they are taken.
//
// A Tree (a read handle of tree/file_tree_handle.h with the rectangles) has:
// a Ref naming an entry and a Cursor over a folder's children (its files
// first, then its sub-folders);
//   bool isFile(Ref); int64_t kilobytes(Ref); int64_t leafKilobytes(Ref);
//   int64_t fileCount(Ref); LayoutRect& slotRect(Ref); LayoutRect& beamRect(Ref);
//   Cursor children(Ref); bool more(const Cursor&); Ref take(Cursor&).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/cancel_poll.h"
#include "beamtree/layout_rect.h"

namespace arbolux::layout_walk {

// The sub-folders' share of a folder's kilobytes, in float.
inline float subfolderShare(int64_t size, int64_t leafSize) {
  if (size <= 0) return 0.0f;
  return 1.0f - static_cast<float>(leafSize) / static_cast<float>(size);
}

inline void resizeCentred(LayoutRect& rect, bool alongX, float length) {
  float c = (alongMin(rect, alongX) + alongMax(rect, alongX)) * 0.5f;
  alongMin(rect, alongX) = c - length * 0.5f;
  alongMax(rect, alongX) = c + length * 0.5f;
}

// What a folder's beam is fitted to: its children as far as the walk met
// them (none: count 0), and the extent of its first sub-folder's subtree.
template <class Ref>
struct Children {
  size_t count = 0;
  Ref first{}, last{};
  bool haveFolder = false;  // a sub-folder was met, and finished
  LayoutRect firstFolderExtent;
};

// Where the beam must start so that the sub-folders' share of it ends at
// alongEnd and starts no later than firstFolderStart. Over 2^24 kilobytes a
// share below the float's precision comes out as 0, and so does the
// sub-folders' cylinder: the beam then ends at alongEnd without lengthening
// (rather than at a start divided by 0).
inline bool lengthenedStart(int64_t size, int64_t leafSize, float firstFolderStart,
                            float alongEnd, float* start) {
  if (size <= 0 || leafSize >= size) return false;
  const float k = subfolderShare(size, leafSize);
  *start = k > 0.0f ? alongEnd - (alongEnd - firstFolderStart) / k : alongEnd;
  return true;
}

// The folder's beamRect from its slotRect and its children's beams.
template <class Tree, class Ref>
void fitBeam(Tree& t, Ref folder, bool alongX, const Children<Ref>& children) {
  const LayoutRect& slot = t.slotRect(folder);
  LayoutRect& r = t.beamRect(folder);
  r = slot;
  float l = 0.95f * alongExtent(slot, alongX);
  layout_walk::resizeCentred(r, alongX, l);
  const int64_t files = t.fileCount(folder);
  if (children.count > 0) {
    const LayoutRect& last = t.beamRect(children.last);
    if (files == 0) {
      const LayoutRect& first = t.beamRect(children.first);
      alongMin(r, alongX) = std::min(alongMin(r, alongX), alongMin(first, alongX));
      alongMax(r, alongX) = std::max(alongMax(r, alongX), alongMax(last, alongX));
    } else if (static_cast<size_t>(files) < children.count && children.haveFolder) {
      float m = std::max(alongMax(r, alongX), alongMax(last, alongX));
      float v;
      // Sub-folders without kilobytes take no share of the beam: no lengthening.
      if (lengthenedStart(t.kilobytes(folder), t.leafKilobytes(folder),
                          alongMin(children.firstFolderExtent, alongX), m, &v)) {
        alongMin(r, alongX) = std::min(alongMin(r, alongX), v);
        alongMax(r, alongX) = m;
      }
    }
  }
  // Thinner in proportion to the lengthening; a beam of no length keeps the
  // unlengthened thickness (the limit of the ratio).
  float along = alongExtent(r, alongX);
  float thick = along != 0.0f ? 0.35f * l * crossExtent(slot, alongX) / along
                              : 0.35f * crossExtent(slot, alongX);
  float c = (crossMin(r, alongX) + crossMax(r, alongX)) * 0.5f;
  crossMin(r, alongX) = c - thick * 0.5f;
  crossMax(r, alongX) = c + thick * 0.5f;
}

// Cuts the folder's beamRect into one segment per leading file.
template <class Tree, class Ref>
void placeFiles(Tree& t, Ref folder, bool alongX) {
  const LayoutRect& beam = t.beamRect(folder);
  const int64_t size = t.kilobytes(folder);
  float unit = size > 0 ? alongExtent(beam, alongX) / static_cast<float>(size) : 0.0f;
  float p = alongMin(beam, alongX);
  for (auto cursor = t.children(folder); t.more(cursor);) {
    const Ref file = t.take(cursor);
    if (!t.isFile(file)) break;
    float w = static_cast<float>(t.kilobytes(file)) * unit;
    LayoutRect& r = t.beamRect(file);
    alongMin(r, alongX) = p;
    alongMax(r, alongX) = p + w;
    crossMin(r, alongX) = crossMin(beam, alongX);
    crossMax(r, alongX) = crossMax(beam, alongX);
    p = p + w;
  }
}

// Lays out node and everything below it (iterative; any depth). Once cancel
// is set (from another thread) it stops within a few hundred entries, the
// layout unfinished.
template <class Tree>
void layOut(Tree& t, typename Tree::Ref node, const LayoutRect& slot, bool alongX,
            const std::atomic<bool>* cancel = nullptr) {
  using Ref = typename Tree::Ref;
  using Cursor = typename Tree::Cursor;
  if (t.isFile(node)) {  // a file's beam comes from its folder's placeFiles
    t.slotRect(node) = slot;
    return;
  }
  // The state of one folder whose children are being laid out. Each finished
  // child folder hands its subtree extent up, so extents are computed once.
  struct Frame {
    Ref node;
    Cursor next;
    bool alongX;
    float unit;  // layout units per kilobyte
    float p;     // running along position of the next child's slot
    Children<Ref> children;
    LayoutRect childrenExtent;  // of all the finished sub-folders
  };
  auto enter = [&t](Ref folder, const LayoutRect& s, bool along) {
    t.slotRect(folder) = s;
    const int64_t size = t.kilobytes(folder);
    const float unit = size > 0 ? alongExtent(s, along) / static_cast<float>(size) : 0.0f;
    return Frame{folder, t.children(folder), along, unit, alongMin(s, along), {}, {}};
  };
  std::vector<Frame> stack;
  stack.push_back(enter(node, slot, alongX));
  CancelPoll poll(cancel);
  for (;;) {
    if (poll.cancelled()) return;
    Frame& frame = stack.back();
    if (t.more(frame.next)) {
      const Ref child = t.take(frame.next);
      Children<Ref>& seen = frame.children;
      if (seen.count++ == 0) seen.first = child;
      seen.last = child;
      const LayoutRect& s = t.slotRect(frame.node);
      const float w = static_cast<float>(t.kilobytes(child)) * frame.unit;
      const LayoutRect r = frame.alongX ? LayoutRect{frame.p, frame.p + w, s.minY, s.maxY}
                                        : LayoutRect{s.minX, s.maxX, frame.p, frame.p + w};
      frame.p = frame.p + w;
      if (t.isFile(child))
        t.slotRect(child) = r;
      else
        stack.push_back(enter(child, r, !frame.alongX));
      continue;
    }
    // The folder's beams, and its subtree's extent for its parent.
    fitBeam(t, frame.node, frame.alongX, frame.children);
    if (t.fileCount(frame.node) > 0) placeFiles(t, frame.node, frame.alongX);
    LayoutRect extent = t.beamRect(frame.node);
    for (auto cursor = t.children(frame.node); t.more(cursor);) {
      const Ref child = t.take(cursor);
      if (!t.isFile(child)) break;
      unite(extent, t.beamRect(child));
    }
    if (frame.children.haveFolder) unite(extent, frame.childrenExtent);
    stack.pop_back();
    if (stack.empty()) return;
    Frame& parent = stack.back();
    if (!parent.children.haveFolder) {
      parent.children.haveFolder = true;
      parent.children.firstFolderExtent = extent;
      parent.childrenExtent = extent;
    } else {
      unite(parent.childrenExtent, extent);
    }
  }
}

}  // namespace arbolux::layout_walk
