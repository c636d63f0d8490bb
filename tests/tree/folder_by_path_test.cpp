// Folders found by their paths below a folder of the file tree.
#include "tree/folder_by_path.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/tree_builder.h"

namespace arbolux {
namespace {

using fixtures::file;
using fixtures::folder;

// The first folder of that name in pre-order.
FileTree::Index firstFolder(const FileTree& tree, std::string_view name) {
  for (FileTree::Index i = 0; i < tree.size(); ++i)
    if (!tree.isFile(i) && tree.name(i) == name) return i;
  return FileTree::kNone;
}

TEST(FolderByPath, NamesBelowTheFolderEachTheFirstSubFolderOfItsName) {
  const FileTree tree = fixtures::fileTreeOf(folder(
      "root", {file("a", 30), file("sub", 1),
               folder("sub", {file("c", 5), folder("deep", {folder("deeper", {file("g", 2)})}),
                              folder("deep", {folder("x", {})})}),
               folder("other", {})}));
  const FileTree::Index sub = firstFolder(tree, "sub"), deep = firstFolder(tree, "deep");
  const FileTree::Index deeper = firstFolder(tree, "deeper");
  struct Case {
    FileTree::Index below;
    const char* path;
    FileTree::Index found;
  } cases[] = {
      {0, "", 0},
      {0, ".", 0},
      {0, "sub", sub},
      {0, "sub/", sub},
      {0, "./sub//deep", deep},
      {0, "sub/deep/deeper", deeper},
      {sub, "deep/deeper", deeper},
      {0, "sub/deep/x", FileTree::kNone},  // in the second of that name
      {0, "a", FileTree::kNone},           // a file
      {0, "sub/missing", FileTree::kNone},
      {0, "..", FileTree::kNone},
      {0, "sub/deep/deeper/g", FileTree::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(findFolder(tree, c.below, c.path), c.found) << c.path;
}

}  // namespace
}  // namespace arbolux
