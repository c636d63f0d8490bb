// The largest files and folders below a folder: by bytes, largest first, ties
// in walk order, at most the count asked for, the folder itself never listed.
#include "tree/largest_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tree_builder.h"
#include "tree/file_tree_builder.h"

namespace arbolux {
namespace {

using fixtures::file;
using fixtures::folder;

// Sizes given in kilobytes stand for bytes here: each file gets kilobytes
// * 1000 + 7 bytes, and the folders their sums.
void play(FileTreeBuilder& b, ScanSink::Folder parent, const fixtures::Entry& entry) {
  if (entry.isFile) return b.file(parent, entry.name, {entry.kilobytes * 1000 + 7});
  ScanSink::Folder f = b.folderEntered(parent, entry.name, {});
  for (const fixtures::Entry& child : entry.entries) play(b, f, child);
  b.folderLeft(f);
}
FileTree treeOfBytes(const fixtures::Entry& root) {
  FileTreeBuilder b;
  play(b, nullptr, root);
  return b.finish();
}

std::vector<std::string> names(const FileTree& t, const std::vector<FileTree::Index>& entries) {
  std::vector<std::string> out;
  for (FileTree::Index i : entries) out.push_back(std::string(t.name(i)));
  return out;
}

TEST(LargestItems, FilesAndFoldersAtAnyDepthLargestFirst) {
  const FileTree t = treeOfBytes(folder(
      "top", {file("a", 5), folder("big", {file("b", 40), folder("deep", {file("c", 70)})}),
              folder("small", {file("d", 1), file("e", 9)}), file("f", 20)}));
  const LargestEntries items = largestItems(t, 0, 25);
  EXPECT_EQ(names(t, items.files), (std::vector<std::string>{"c", "b", "f", "e", "a", "d"}));
  EXPECT_EQ(names(t, items.folders), (std::vector<std::string>{"big", "deep", "small"}))
      << "the folder itself is not listed";
  for (size_t i = 1; i < items.files.size(); ++i)
    EXPECT_GE(t.bytes(items.files[i - 1]), t.bytes(items.files[i]));
  // Below a folder, only what lies in it.
  EXPECT_EQ(names(t, largestItems(t, fixtures::findEntry(t, "big"), 25).files),
            (std::vector<std::string>{"c", "b"}));
}

TEST(LargestItems, KeepsTheCountLargestAndTiesInWalkOrder) {
  const FileTree t = treeOfBytes(folder("top", {file("t1", 3), file("big", 50), file("t2", 3),
                                                folder("x", {file("t3", 3)}), file("t4", 3)}));
  // A folder's files come first in the walk, in the reverse of listing order.
  const LargestEntries two = largestItems(t, 0, 2);
  EXPECT_EQ(names(t, two.files), (std::vector<std::string>{"big", "t4"}))
      << "of equal sizes, the first met in the walk";
  EXPECT_EQ(largestItems(t, 0, 0).files.size(), 0u);
  EXPECT_EQ(largestItems(t, 0, 25).files.size(), 5u);
}

TEST(LargestItems, AFileAloneAndAnEmptyFolder) {
  const FileTree lone = treeOfBytes(folder("top", {file("only", 1)}));
  EXPECT_EQ(names(lone, largestItems(lone, 0, 25).files), std::vector<std::string>{"only"});
  EXPECT_TRUE(largestItems(lone, 0, 25).folders.empty());
  const FileTree empty = treeOfBytes(folder("top", {}));
  EXPECT_TRUE(largestItems(empty, 0, 25).files.empty());
}

}  // namespace
}  // namespace arbolux
