// Folder sizes summed over hand-built trees (held at the largest value), and
// the check of their invariants.
#include "nodes/tree_sizes.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/tree_builder.h"

namespace {

TEST(TreeSizes, SumsOnHandBuiltTrees) {
  using fixtures::file;
  using fixtures::folder;
  const int64_t big = int64_t{3} << 31;  // kilobytes
  auto tree = fixtures::buildTree(folder("root", {
      file("a", big), file("b", big),
      folder("sub", {file("c", big), folder("subsub", {file("d", 7)})}),
      folder("onlySub", {folder("leafless", {})}),
  }));
  EXPECT_EQ(tree->size, 3 * big + 7);
  EXPECT_EQ(tree->leafSize, 2 * big);
  EXPECT_EQ(fixtures::findNode(*tree, "sub")->size, big + 7);
  EXPECT_EQ(fixtures::findNode(*tree, "onlySub")->size, 0);
  // Files and folders at any depth below a folder; none below a file.
  struct Counts {
    const char* name;
    int64_t files, folders;
  };
  for (const Counts& c : {Counts{"root", 4, 4}, Counts{"sub", 2, 1}, Counts{"subsub", 1, 0},
                          Counts{"onlySub", 0, 1}, Counts{"leafless", 0, 0}, Counts{"a", 0, 0}}) {
    EXPECT_EQ(fixtures::findNode(*tree, c.name)->filesBelow, c.files) << c.name;
    EXPECT_EQ(fixtures::findNode(*tree, c.name)->foldersBelow, c.folders) << c.name;
  }
  EXPECT_EQ(arbolux::findSizeViolation(*tree), "");
  // The check names the first node that breaks an invariant.
  fixtures::findNode(*tree, "leafless")->foldersBelow = 3;
  EXPECT_EQ(arbolux::findSizeViolation(*tree), "root/onlySub");
  fixtures::findNode(*tree, "leafless")->foldersBelow = 0;
  fixtures::findNode(*tree, "subsub")->leafSize = 1;
  EXPECT_EQ(arbolux::findSizeViolation(*tree), "root/sub/subsub");

  // Sums of files, and of folders, stay at the largest value.
  const int64_t most = std::numeric_limits<int64_t>::max();
  auto full = fixtures::buildTree(folder("root", {
      folder("files", {file("x", most - 1), file("y", 2)}),
      folder("folders", {folder("a", {file("x", most / 2 + 1)}), folder("b", {file("y", most / 2 + 1)})}),
  }));
  for (const char* name : {"root", "files", "folders"}) {
    EXPECT_EQ(fixtures::findNode(*full, name)->size, most) << name;
  }
  EXPECT_EQ(fixtures::findNode(*full, "files")->leafSize, most);
  EXPECT_EQ(fixtures::findNode(*full, "folders")->leafSize, 0);
  EXPECT_EQ(arbolux::findSizeViolation(*full), "");
}

}  // namespace
