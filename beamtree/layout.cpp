#include "beamtree/layout.h"

#include "beamtree/layout_walk.h"
#include "tree/file_tree_handle.h"

namespace arbolux {

namespace {

// The tree as the layout's walk sees it: its read handle, and the
// rectangles the walk sets.
struct ArrayTree : FileTreeHandle {
  FileTree& arrays;  // the handle's tree, to set the rectangles in
  LayoutRect& slotRect(Ref i) const { return arrays.slotRect(i); }
  LayoutRect& beamRect(Ref i) const { return arrays.beamRect(i); }
};

}  // namespace

void layoutSlots(FileTree& tree, FileTree::Index entry, const LayoutRect& slot, bool alongX,
                 const std::atomic<bool>* cancel) {
  ArrayTree arrays{{tree}, tree};
  layout_walk::layOut(arrays, entry, slot, alongX, cancel);
}

}  // namespace arbolux
