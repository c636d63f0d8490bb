#pragma once
// Builds TreeNodes from what the scanner reports. Nodes are made by a
// factory that appends every node, files too, to its parent's child list;
// when a folder's listing ends its files are moved to the front in reverse
// order, which gives the tree's order (files reversed, then folders) in
// linear time, where inserting each file at the front would take quadratic
// time in a folder of many files. The top folder goes under topParent and is
// stored in *root as soon as it exists.
#include <functional>

#include "tree/scanner.h"
#include "tree/tree_node.h"

namespace arbolux {

class TreeNodeSink final : public ScanSink {
 public:
  using Factory = std::function<TreeNode*(SceneObject* parent, bool isFile)>;
  TreeNodeSink(Factory factory, SceneObject* topParent, TreeNode** root)
      : factory_(std::move(factory)), topParent_(topParent), root_(root) {}

  Folder createFolder(Folder parent, std::string_view name) override;
  // Kilobytes: the length divided by 1024, truncated.
  void createFile(Folder parent, std::string_view name, int64_t bytes) override;
  void folderDone(Folder folder) override;

 private:
  Factory factory_;
  SceneObject* topParent_;
  TreeNode** root_;
};

// Puts a folder's files, listed interleaved with its sub-folders, in front
// in reverse order, the sub-folders after them in their order.
void orderFilesFirst(TreeNode& folder);

}  // namespace arbolux
