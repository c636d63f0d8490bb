/*
 * Turns the reports of a scan into tree nodes, with new entries going through addFolder or
 * addFile. The Folder handle given back by folderEntered is the TreeNode pointer itself, and later
 * reports pass it in as the parent. folderLeft has to come after a folder's entries, since it
 * reorders the children present at that moment.
 */
#include "nodes/tree_sink.h"

#include <algorithm>

namespace arbolux {

TreeNode* TreeNodeSink::addFolder(Folder parent, std::string_view name) {
  SceneObject* under = parent ? static_cast<TreeNode*>(parent) : topParent_;
  TreeNode* node = factory_(under, false, name);
  if (!parent) *root_ = node;
  return node;
}

TreeNode* TreeNodeSink::addFile(Folder parent, std::string_view name, const EntryStat& stat) {
  auto* folder = static_cast<TreeNode*>(parent);
  TreeNode* node = factory_(folder, true, name);
  node->size = stat.bytes / 1024;
  node->leafSize = node->size;
  node->bytes = stat.bytes;
  node->executable = stat.executable;
  // With three names for one inode, the first inserts the device and inode pair and takes the disk
  // space; the next two keep the node's initial diskBytes.
  if (stat.nlink <= 1 || linked_.insert({stat.dev, stat.ino}).second)
    node->diskBytes = stat.diskBytes;
  ++folder->fileCount;
  return node;
}

ScanSink::Folder TreeNodeSink::folderEntered(Folder parent, std::string_view name,
                                             const EntryStat&) {
  return addFolder(parent, name);
}

void TreeNodeSink::file(Folder parent, std::string_view name, const EntryStat& stat) {
  addFile(parent, name, stat);
}

void TreeNodeSink::folderLeft(Folder folder) { orderFilesFirst(*static_cast<TreeNode*>(folder)); }

void TreeNodeSink::error(Folder folder, ScanError what, std::string_view name) {
  // An unreadable entry still counts in its folder's fileCount, as addFile makes its node.
  if (what == ScanError::entry)
    addFile(folder, name, {})->unreadable = true;
  else
    static_cast<TreeNode*>(folder)->unreadable = true;
}

void TreeNodeSink::folderNotEntered(Folder parent, std::string_view name) {
  addFolder(parent, name)->unreadable = true;
}

void TreeNodeSink::otherFileSystem(Folder parent, std::string_view name, const EntryStat&) {
  addFolder(parent, name)->otherFileSystem = true;
}

void orderFilesFirst(TreeNode& folder) {
  folder.reorderChildren([](ChildList& children) {
    auto isFile = [](const std::shared_ptr<SceneObject>& child) {
      return static_cast<const TreeNode*>(child.get())->isFile;
    };
    // Listed as a, D, b with D a folder, the partition gives a, b, D and the reversal b, a, D.
    auto filesEnd = std::stable_partition(children.begin(), children.end(), isFile);
    std::reverse(children.begin(), filesEnd);
    // The listing is complete: the room the list grew into is given back.
    children.shrink_to_fit();
  });
}

}  // namespace arbolux
