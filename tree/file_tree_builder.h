#pragma once
// Builds a FileTree from what a scan reports. The entries are kept in the
// order they arrive (the walk's), each folder learning where its entries end
// when it is left; finish() then puts them in the tree's order (a folder,
// its files reversed, its sub-folders) in two linear passes, one column at a
// time, and sums the sizes. Unreadable entries and folders become entries
// marked unreadable, folders on other file systems entries marked as such. A
// file with several hard links takes its disk space at its first name only.
#include <unordered_set>

#include "tree/file_key.h"
#include "tree/file_tree.h"
#include "tree/scan_sink.h"

namespace arbolux {

class FileTreeBuilder final : public ScanSink {
 public:
  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  // Kilobytes: the length divided by 1024, truncated.
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;

  // The name of a folder's parent (empty for the top folder).
  std::string_view parentName(Folder folder) const;

  // The tree in its order with its sums; the builder is empty afterwards.
  // With arrival, also where each entry went, in the order they arrived
  // (arrival[k]: the k-th entry's index in the tree). May throw std::bad_alloc.
  FileTree finish(Column<FileTree::Index>* arrival = nullptr);

 private:

  // A new entry at the end, all its columns or none (may throw).
  FileTree::Index add(Folder parent, std::string_view name, uint8_t flags);
  void order(Column<FileTree::Index>& to);
  void sum();

  FileTree tree_;
  std::unordered_set<FileKey, FileKeyHash> linked_;  // hard-linked files met so far
};

}  // namespace arbolux
