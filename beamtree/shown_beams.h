#pragma once
// The beams of the root shown (the loaded root or a folder below it, laid
// out and built in the arrays as a root), as the scene draws and picks them:
// every drawn beam's instance in the scene's draw order (the order the scan
// gave the entries), with the nesting of the tree, and the way between beams
// and entries. Made off the main thread by whoever lays the tree out; the
// scene takes it whole.
//
// A beam is drawn when its entry is built (a folder with kilobytes, or a
// file of one) with a cylinder that could be made, unless it is a folder
// whose kilobytes all lie in its files (its cylinder has no length: not
// drawn, its files are). Its world matrix is the product of the placements
// from the root shown down to it, as a hierarchy of scene objects makes it.
#include <cstdint>
#include <vector>

#include "beamtree/beam_list.h"
#include "math/matrix.h"
#include "tree/column.h"
#include "tree/file_tree.h"

namespace arbolux {

struct ShownBeams {
  static constexpr uint32_t kNoBeam = UINT32_MAX;

  FileTree::Index top = FileTree::kNone;  // the root shown (kNone: nothing)
  BeamList list;                          // the drawn beams, in draw order
  std::vector<FileTree::Index> entryOfBeam;
  // By entry of the whole tree: its beam in list, kNoBeam when it has none
  // (not drawn, or outside the root shown).
  Column<uint32_t> beamOfEntry;

  bool empty() const { return top == FileTree::kNone; }
  uint32_t beamOf(FileTree::Index i) const {
    return i < beamOfEntry.size() ? beamOfEntry[i] : kNoBeam;
  }
};

// The beams of folder top's subtree (none for a file or an entry beyond the
// tree), laid out and built as the root (buildBeams or
// rebuildBeamsAsRoot), drawn in the order of arrival (arrival[k]: the entry
// the scan gave k-th, for every entry of the tree), each in the plain
// material of its colour among materials: the list BeamList::build makes of
// the render list of a scene holding a cylinder object per entry, placed as
// the entries are, bit for bit (none at all when a material is not among
// materials). Linear in the tree's
// size; keeps nothing but the list and the two ways between beams and
// entries. May throw std::bad_alloc, and std::invalid_argument for an
// arrival not of the tree's size.
ShownBeams makeShownBeams(const FileTree& tree, FileTree::Index top,
                          const Column<FileTree::Index>& arrival, const BeamMaterials& materials);

// The world box of entry i's beam as a scene's frame leaves it for such an
// object (false when i has no beam): the box around the eight corners of its
// cylinder mesh's local box under its world matrix where the bounds walk
// reaches the object, else the provisional one of two corners (the files of a
// folder whose kilobytes all lie in them, and every beam of a folder shown
// as the root, whose ancestors are not drawn). The picked box and the pick's
// size filter use it. The world matrix is shownBeamWorld's.
bool beamWorldBox(const ShownBeams& beams, const FileTree& tree, FileTree::Index i, Vector4* lo,
                  Vector4* hi);
// The world matrix of entry i's beam (i has one): its instance's while the
// list holds them, else made again from top down to i, to the same bits.
Matrix4 shownBeamWorld(const ShownBeams& beams, const FileTree& tree, FileTree::Index i);

// The box around every drawn beam of folder's subtree (its exact world
// boxes, of the eight corners), as Home fits the view to it and a chosen
// folder is framed; false when none is drawn.
bool drawnWorldBox(const ShownBeams& beams, const FileTree& tree, FileTree::Index folder,
                   Vector4* lo, Vector4* hi);

}  // namespace arbolux
