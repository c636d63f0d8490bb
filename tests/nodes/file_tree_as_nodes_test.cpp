// The file tree as arrays holds what the tree of nodes holds, in the same
// order: for the same scan, every entry in pre-order has the node's name,
// kind, marks, sizes and counts, and its parent, files and end agree with
// the nodes' links.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "nodes/tree_sizes.h"
#include "tests/support/both_trees.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_trees.h"
#include "tree/file_tree.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

EntryStat stat(int64_t bytes, int64_t disk, uint64_t ino = 0, uint32_t nlink = 1) {
  return {bytes, disk, 1, ino, nlink, false};
}

// Compares the nodes in pre-order with the entries in index order.
void expectSame(const TreeNode& root, const FileTree& tree) {
  struct Visit {
    const TreeNode* node;
    FileTree::Index parent;
  };
  std::vector<Visit> stack{{&root, FileTree::kNone}};
  FileTree::Index i = 0;
  while (!stack.empty()) {
    const auto [node, parent] = stack.back();
    stack.pop_back();
    ASSERT_LT(i, tree.size());
    const std::string where = "entry " + std::to_string(i) + " (" + node->name.str() + ")";
    EXPECT_EQ(tree.name(i), node->name.view()) << where;
    EXPECT_EQ(tree.isFile(i), node->isFile) << where;
    EXPECT_EQ(tree.unreadable(i), node->unreadable) << where;
    EXPECT_EQ(tree.otherFileSystem(i), node->otherFileSystem) << where;
    EXPECT_EQ(tree.executable(i), node->executable) << where;
    EXPECT_EQ(tree.kilobytes(i), node->size) << where;
    EXPECT_EQ(tree.leafKilobytes(i), node->leafSize) << where;
    EXPECT_EQ(tree.bytes(i), node->bytes) << where;
    EXPECT_EQ(tree.diskBytes(i), node->diskBytes) << where;
    EXPECT_EQ(tree.fileCount(i), static_cast<FileTree::Index>(node->fileCount)) << where;
    EXPECT_EQ(tree.filesBelow(i), static_cast<FileTree::Index>(node->filesBelow)) << where;
    EXPECT_EQ(tree.foldersBelow(i), static_cast<FileTree::Index>(node->foldersBelow)) << where;
    EXPECT_EQ(tree.parent(i), parent) << where;
    EXPECT_EQ(tree.end(i), i + 1 + node->filesBelow + node->foldersBelow) << where;
    const size_t children = node->getChildren().size();
    for (size_t c = children; c-- > 0;) stack.push_back({childNode(*node, c), i});
    ++i;
  }
  EXPECT_EQ(i, tree.size());
}

void expectSameFromRecord(const ScanRecord& record, const std::string& what) {
  SCOPED_TRACE(what);
  const fixtures::BothTrees both(record);
  ASSERT_NE(both.root, nullptr);
  expectSame(*both.root, both.tree);
}

TEST(FileTree, HoldsWhatTheNodesHoldInTheirOrder) {
  {  // hard links, unreadable entries, other file systems, empty folders
    ScanRecord record;
    ScanRecorder r(&record);
    auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
    r.file(top, "plain", stat(1500, 4096, 10));
    r.file(top, "first", stat(3000, 8192, 20, 3));
    auto* sub = r.folderEntered(top, "sub", stat(4096, 4096));
    r.file(sub, "second", stat(3000, 8192, 20, 3));  // the same file again
    r.error(sub, ScanError::entry, "unreadable");
    r.otherFileSystem(sub, "mnt", stat(4096, 4096, 2));
    r.folderNotEntered(sub, "closed");
    auto* empty = r.folderEntered(sub, "empty", stat(4096, 4096));
    r.folderLeft(empty);
    r.error(sub, ScanError::listing, "");
    r.folderLeft(sub);
    r.file(top, "third", stat(3000, 8192, 20, 3));
    r.file(top, "huge", stat(std::numeric_limits<int64_t>::max(), 0));
    r.file(top, "huge too", stat(std::numeric_limits<int64_t>::max(), 0));  // the sums hold
    r.folderLeft(top);
    expectSameFromRecord(record, "hand-made scan");
  }
  for (int seed : {1, 2}) {  // generated trees, scanned in every mode
    fixtures::TempDir dir("arbolux-file-tree");
    fixtures::generateTree(dir.path(), 1500, seed);
    for (ScanMode mode : {ScanMode::inStep, ScanMode::parallel}) {
      ScanRecord record;
      ScanRecorder recorder(&record);
      ASSERT_TRUE(scanDirectory(dir.path(), recorder, mode));
      expectSameFromRecord(record, "generated tree " + std::to_string(seed));
    }
  }
  {
    fixtures::TempDir dir("arbolux-file-tree");
    fixtures::makeMixedTree(dir / "t");
    ScanRecord record;
    ScanRecorder recorder(&record);
    ASSERT_TRUE(scanDirectory(dir / "t", recorder, ScanMode::parallel));
    expectSameFromRecord(record, "mixed tree");
  }
}

}  // namespace
}  // namespace arbolux
