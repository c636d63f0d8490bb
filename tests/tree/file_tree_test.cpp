// The file tree as arrays: a file's identity under each of its names (that
// it holds what the tree of nodes holds: tests/nodes/file_tree_as_nodes_test.cpp).
#include "tree/file_tree.h"

#include <gtest/gtest.h>

#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"

namespace arbolux {
namespace {

EntryStat stat(int64_t bytes, int64_t disk, uint64_t ino = 0, uint32_t nlink = 1) {
  return {bytes, disk, 1, ino, nlink, false};
}

TEST(FileTree, AHardLinkedFileKeepsItsIdentityUnderEachName) {
  ScanRecord record;
  ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
  r.file(top, "a", stat(10, 4096, 7, 2));
  r.file(top, "single", stat(10, 4096, 8));
  r.file(top, "b", stat(10, 4096, 7, 2));
  r.folderLeft(top);
  FileTreeBuilder builder;
  ScanPlayer(builder).play(record);
  const FileTree tree = builder.finish();
  ASSERT_EQ(tree.size(), 4u);
  FileTree::Identity identity;
  // Files reversed: b, single, a.
  ASSERT_TRUE(tree.identity(1, &identity));
  EXPECT_EQ(identity.ino, 7u);
  EXPECT_FALSE(tree.identity(2, &identity));
  ASSERT_TRUE(tree.identity(3, &identity));
  EXPECT_EQ(identity.ino, 7u);
  EXPECT_EQ(tree.diskBytes(3), 4096) << "a, met first, takes the space";
  EXPECT_EQ(tree.diskBytes(1), 0);
}

}  // namespace
}  // namespace arbolux
