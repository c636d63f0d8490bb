#pragma once
// Builds TreeNodes from what a scan reports. Nodes are made by a factory
// that appends every node, files too, to its parent's child list; when a
// folder's listing ends its files are moved to the front in reverse order,
// which gives the tree's order (files reversed, then folders) in linear
// time, where inserting each file at the front would take quadratic time in
// a folder of many files. The top folder goes under topParent and is stored
// in *root as soon as it exists. Unreadable entries and folders become nodes
// marked unreadable, folders on other file systems nodes marked as such. A
// file with several hard links takes its disk space at its first name only.
#include <functional>
#include <unordered_set>

#include "nodes/tree_node.h"
#include "tree/file_key.h"
#include "tree/scan_sink.h"

namespace arbolux {

class TreeNodeSink final : public ScanSink {
 public:
  using Factory =
      std::function<TreeNode*(SceneObject* parent, bool isFile, std::string_view name)>;
  TreeNodeSink(Factory factory, SceneObject* topParent, TreeNode** root)
      : factory_(std::move(factory)), topParent_(topParent), root_(root) {}

  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  // Kilobytes: the length divided by 1024, truncated.
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;

 private:

  TreeNode* addFolder(Folder parent, std::string_view name);
  TreeNode* addFile(Folder parent, std::string_view name, const EntryStat& stat);

  Factory factory_;
  SceneObject* topParent_;
  TreeNode** root_;
  std::unordered_set<FileKey, FileKeyHash> linked_;  // hard-linked files met so far
};

// Puts a folder's files, listed interleaved with its sub-folders, in front
// in reverse order, the sub-folders after them in their order.
void orderFilesFirst(TreeNode& folder);

}  // namespace arbolux
