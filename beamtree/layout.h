#pragma once
// The planar beam-tree layout: a slice-and-dice subdivision of the slot by
// size, alternating direction from level to level, gives every entry its
// slotRect; every folder's beam footprint (beamRect) is fitted into its slot
// and lengthened to reach its children; the files of a folder are cut from
// the start of its beam.
//
// Folders without children get a beam without lengthening: their slot at
// 95 % along and 35 % across, centred (beamtree/layout_walk.h).
#include <atomic>

#include "beamtree/layout_rect.h"
#include "tree/file_tree.h"

namespace arbolux {

// The slot and direction of the root of a shown tree.
constexpr LayoutRect kTreeRootSlot{-10.0f, 10.0f, -5.0f, 5.0f};
constexpr bool kTreeRootAlongX = true;

// Lays out an entry of the file tree and everything below it (iterative; any
// depth) into its layout columns (made before: FileTree::makeLayoutColumns).
// Once cancel is set (from another thread) it stops within a few hundred
// entries, the layout unfinished.
void layoutSlots(FileTree& tree, FileTree::Index entry, const LayoutRect& slot, bool alongX,
                 const std::atomic<bool>* cancel = nullptr);

}  // namespace arbolux
