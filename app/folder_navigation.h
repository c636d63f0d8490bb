#pragma once
// Which folder of the loaded tree is shown as the root, and the roots shown
// before it: going into a folder (a double-click, Enter, the trail) puts the
// root shown so far on the history, Back takes the last one off it again.
// Every change lays the new root out and builds it in the arrays.
#include <cstddef>
#include <string>
#include <vector>

#include "beamtree/file_tree_beams.h"
#include "tree/file_tree.h"

namespace arbolux {

class FolderNavigation {
 public:
  using Index = FileTree::Index;

  // A new tree (or none, null): its root is shown, with no history. Nothing
  // is laid out again; the tree is as its load left it.
  void reset(FileTree* tree);
  // The root shown: the tree's root or a folder below it; kNone without a tree.
  Index shownRoot() const { return tree_ ? shown_ : FileTree::kNone; }
  bool canGoBack() const { return !history_.empty(); }

  // Shows folder (the tree's root or a folder below it) as the root. False,
  // and nothing changes, when it is shown already or is no folder of the tree.
  bool show(Index folder);
  // Shows the root shown before; false when there is none.
  bool back();

  // The folders from the tree's root down to the shown root.
  std::vector<Index> trail() const;
  // The shown root's path below the tree's root ("" for the root itself).
  std::string shownPath() const;
  // Of the last change: the cylinders that could not be made.
  const ImpossibleBeams& beamsNotMade() const { return beamsNotMade_; }

 private:
  void display(Index folder);

  FileTree* tree_ = nullptr;
  Index shown_ = 0;
  std::vector<Index> history_;
  ImpossibleBeams beamsNotMade_;
};

}  // namespace arbolux
