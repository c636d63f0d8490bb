#pragma once
// Which folder of the loaded tree is shown as the root, and the roots shown
// before it: going into a folder (a double-click, Enter, the trail) puts the
// root shown so far on the history, Back takes the last one off it again.
// Every change lays the new root out and builds it (beamtree/shown_root.h).
#include <cstddef>
#include <string>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "nodes/tree_node.h"

namespace arbolux {

class FolderNavigation {
 public:
  // A new tree (or none, null): its root is shown, with no history. Nothing
  // is laid out again; the tree is as its load left it.
  void reset(TreeNode* treeRoot);
  TreeNode* treeRoot() const { return treeRoot_; }
  // The root shown: treeRoot or a folder below it; null without a tree.
  TreeNode* shownRoot() const { return shown_; }
  bool canGoBack() const { return !history_.empty(); }

  // Shows folder (the tree's root or a folder below it) as the root. False,
  // and nothing changes, when it is shown already or is no folder of the tree.
  bool show(TreeNode* folder);
  // Shows the root shown before; false when there is none.
  bool back();

  // The folders from the tree's root down to the shown root.
  std::vector<TreeNode*> trail() const;
  // The shown root's path below the tree's root ("" for the root itself).
  std::string shownPath() const;
  // Of the last change: the cylinders that could not be made.
  const BeamsNotMade& beamsNotMade() const { return beamsNotMade_; }

 private:
  void display(TreeNode* folder);

  TreeNode* treeRoot_ = nullptr;
  TreeNode* shown_ = nullptr;
  std::vector<TreeNode*> history_;
  BeamsNotMade beamsNotMade_;
};

}  // namespace arbolux
