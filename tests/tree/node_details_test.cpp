// The details block of the entry under the mouse, on a tree of known sizes.
#include "tree/node_details.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "tree/file_tree_builder.h"

namespace arbolux {
namespace {

using Index = FileTree::Index;

// Data (8,000,000 bytes): a.bin, small.txt, B (c.bin, D (e)), E (empty).
struct DataTree {
  DataTree() {
    FileTreeBuilder b;
    auto* data = b.folderEntered(nullptr, "Data", {});
    // The braces give the size first, then the size on disk. The sizes add up to round shares: B
    // holds 1,999,999 + 1 = 2,000,000 bytes, 25 % of Data's 8,000,000.
    b.file(data, "a.bin", {5999488, 6000640});
    b.file(data, "small.txt", {512, 4096});
    auto* folderB = b.folderEntered(data, "B", {});
    b.file(folderB, "c.bin", {1999999, 2002944});
    auto* folderD = b.folderEntered(folderB, "D", {});
    b.file(folderD, "e", {1, 4096});
    b.folderLeft(folderD);
    b.folderLeft(folderB);
    // Leaving a folder as soon as it is entered makes it empty.
    b.folderLeft(b.folderEntered(data, "E", {}));
    b.folderLeft(data);
    tree = b.finish();
  }
  // Returns the first entry of that name, so names in the tree must stay unique. An unknown name
  // fails the test but lets it run on with kNone.
  Index operator[](std::string_view name) const {
    for (Index i = 0; i < tree.size(); ++i)
      if (tree.name(i) == name) return i;
    ADD_FAILURE() << "no entry " << name;
    return FileTree::kNone;
  }
  FileTree tree;
};

TEST(NodeDetailsTest, SizesSharesAndCountsOfATreeOfKnownSizes) {
  const DataTree t;
  struct Row {
    const char* name;  // null: none
    const char* text;
  } rows[] = {
      {"Data",
       "Path: /home/me/Data\nSize: 7.6 MiB (8,000,000 bytes)\nOn disk: 7.6 MiB (8,011,776 bytes)\n"
       "Share: 100.0 % of the whole tree\nContains: 4 files, 3 folders"},
      {"B",
       "Path: /home/me/Data/B\nSize: 1.9 MiB (2,000,000 bytes)\nOn disk: 1.9 MiB (2,007,040 bytes)\n"
       "Share: 25.0 % of its folder, 25.0 % of the whole tree\nContains: 2 files, 1 folder"},
      {"a.bin",
       "Path: /home/me/Data/a.bin\nSize: 5.7 MiB (5,999,488 bytes)\n"
       "On disk: 5.7 MiB (6,000,640 bytes)\nShare: 75.0 % of its folder, 75.0 % of the whole tree"},
      {"c.bin",
       "Path: /home/me/Data/B/c.bin\nSize: 1.9 MiB (1,999,999 bytes)\n"
       "On disk: 1.9 MiB (2,002,944 bytes)\nShare: 100.0 % of its folder, 25.0 % of the whole tree"},
      {"small.txt",
       "Path: /home/me/Data/small.txt\nSize: 512 bytes\nOn disk: 4.0 KiB (4,096 bytes)\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree"},
      {"D",
       "Path: /home/me/Data/B/D\nSize: 1 byte\nOn disk: 4.0 KiB (4,096 bytes)\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree\nContains: 1 file, 0 folders"},
      {"E",
       "Path: /home/me/Data/E\nSize: 0 bytes\nOn disk: 0 bytes\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree\nContains: 0 files, 0 folders"},
      {nullptr, ""},
  };
  for (const Row& row : rows) {
    const Index i = row.name ? t[row.name] : FileTree::kNone;
    // Shares are rounded to one decimal: c.bin is 1,999,999 of B's 2,000,000 bytes, 99.99995 %,
    // and shows as 100.0 %.
    EXPECT_EQ(nodeDetailsText(t.tree, i, 0, "/home/me/Data"), row.text)
        << (row.name ? row.name : "none");
  }
}

TEST(NodeDetailsTest, TheFullPathStartsAtTheLoadedFolder) {
  const DataTree t;
  struct Case {
    const char* entry;
    // The loaded path stands in for this entry's own name: with root B and "/srv/Data/B", e gives
    // "/srv/Data/B" + "/D/e".
    Index root;
    const char* loaded;
    const char* path;
  } cases[] = {
      {"e", 0, "/srv/Data", "/srv/Data/B/D/e"},
      {"Data", 0, "/srv/Data", "/srv/Data"},
      {"e", 0, "/", "/B/D/e"},                    // the file system's root loaded
      {"e", 0, "", "Data/B/D/e"},                 // no loaded path known: from the root's name
      {"e", t["B"], "/srv/Data/B", "/srv/Data/B/D/e"},  // a tree rooted below
      {"e", FileTree::kNone, "", "Data/B/D/e"},   // no root: from the top
  };
  for (const Case& c : cases)
    EXPECT_EQ(nodeFullPath(t.tree, t[c.entry], c.root, c.loaded), c.path) << c.path;
  // Names in the form asked for, the loaded path as well.
  auto upper = [](std::string_view name) {
    std::string s(name);
    // The cast to unsigned char matters because std::toupper is undefined for negative values
    // other than EOF.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  };
  // The plus turns the captureless lambda into a plain function pointer.
  EXPECT_EQ(nodeFullPath(t.tree, t["c.bin"], 0, "/srv/x", +upper), "/SRV/X/B/C.BIN");
  // The details say the entry in that form too.
  EXPECT_EQ(nodeDetailsText(t.tree, t["e"], t["B"], "", +upper).substr(0, 15), "Path: B/D/E\nSiz");
}

TEST(NodeDetailsTest, ATreeWithoutBytesHasNoShares) {
  FileTreeBuilder b;
  auto* root = b.folderEntered(nullptr, "R", {});
  b.file(root, "f", {});
  b.folderLeft(root);
  const FileTree tree = b.finish();
  // Index 1 is f, added after R. With a total of zero a share has no value, hence the dash; the
  // empty folder E above shows 0.0 % because its parent has bytes.
  EXPECT_EQ(nodeDetailsText(tree, 1, 0, "/R"),
            "Path: /R/f\nSize: 0 bytes\nOn disk: 0 bytes\nShare: - of its folder, - of the whole tree");
}

}  // namespace
}  // namespace arbolux
