#pragma once
// Trees of TreeNodes built by hand, inserted the way the scanner's nodes are
// (files to the front, folders to the back of their parent's list), with the
// folder sizes summed; and the file trees a scan of the same entries fills.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nodes/tree_node.h"
#include "nodes/tree_sizes.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"

namespace fixtures {

// An entry in listing order: a file of kilobytes, or a folder with entries.
struct Entry {
  std::string name;
  bool isFile;
  int64_t kilobytes;
  std::vector<Entry> entries;
};
inline Entry file(std::string name, int64_t kilobytes) { return {std::move(name), true, kilobytes, {}}; }
inline Entry folder(std::string name, std::vector<Entry> entries) {
  return {std::move(name), false, 0, std::move(entries)};
}

inline std::shared_ptr<arbolux::TreeNode> makeNode(const Entry& entry) {
  auto node = std::make_shared<arbolux::TreeNode>();
  node->name = entry.name;
  node->isFile = entry.isFile;
  node->size = node->leafSize = entry.kilobytes;
  for (const Entry& child : entry.entries) {
    auto made = makeNode(child);
    if (child.isFile) {
      node->addChildFront(made);
      ++node->fileCount;
    } else {
      node->addChild(made);
    }
  }
  return node;
}

inline std::shared_ptr<arbolux::TreeNode> buildTree(const Entry& root) {
  auto node = makeNode(root);
  arbolux::sumSizes(*node);
  return node;
}

// What a scan of the entries reports: each file of its kilobytes times 1024
// bytes, in listing order.
inline void recordEntry(arbolux::ScanRecorder& recorder, arbolux::ScanSink::Folder parent,
                        const Entry& entry) {
  arbolux::EntryStat stat;
  stat.bytes = stat.diskBytes = entry.kilobytes * 1024;
  if (entry.isFile) return recorder.file(parent, entry.name, stat);
  arbolux::ScanSink::Folder folder = recorder.folderEntered(parent, entry.name, stat);
  for (const Entry& child : entry.entries) recordEntry(recorder, folder, child);
  recorder.folderLeft(folder);
}
inline arbolux::ScanRecord scanOf(const Entry& root) {
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  recordEntry(recorder, nullptr, root);
  return record;
}

// The file tree of the entries, as a scan of them fills it (in its order,
// summed; neither laid out nor built).
inline arbolux::FileTree fileTreeOf(const Entry& root) {
  arbolux::FileTreeBuilder builder;
  arbolux::ScanPlayer(builder).play(scanOf(root));
  return builder.finish();
}

// The first entry of that name, in pre-order (kNone: none).
inline arbolux::FileTree::Index findEntry(const arbolux::FileTree& tree, std::string_view name) {
  for (arbolux::FileTree::Index i = 0; i < tree.size(); ++i)
    if (tree.name(i) == name) return i;
  return arbolux::FileTree::kNone;
}

// The first node of that name, in pre-order.
inline arbolux::TreeNode* findNode(arbolux::TreeNode& root, const std::string& name) {
  std::vector<arbolux::TreeNode*> stack{&root};
  while (!stack.empty()) {
    arbolux::TreeNode* node = stack.back();
    stack.pop_back();
    if (node->name == name) return node;
    for (size_t i = node->getChildren().size(); i-- > 0;)
      stack.push_back(arbolux::childNode(*node, i));
  }
  return nullptr;
}

}  // namespace fixtures
