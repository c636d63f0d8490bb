// The details block of the node under the mouse, on a tree of known sizes.
#include "nodes/node_texts.h"

#include <gtest/gtest.h>

#include <cctype>

#include <memory>
#include <vector>

#include "nodes/tree_sizes.h"
#include "tests/support/both_trees.h"
#include "tree/node_details.h"

namespace arbolux::test {
namespace {

// Nodes added as the scanner adds them (files in front); sums as after a scan.
struct SizedTree {
  // Holds a reference to each node made, so the raw pointers handed out by add() stay valid as
  // long as this struct lives.
  std::vector<std::shared_ptr<TreeNode>> nodes;

  TreeNode* folder(TreeNode* parent, const std::string& name) { return add(parent, name, false, 0, 0); }
  TreeNode* file(TreeNode* parent, const std::string& name, int64_t bytes, int64_t diskBytes) {
    return add(parent, name, true, bytes, diskBytes);
  }
  TreeNode* add(TreeNode* parent, const std::string& name, bool isFile, int64_t bytes,
                int64_t diskBytes) {
    auto node = std::make_shared<TreeNode>();
    node->name = name;
    node->isFile = isFile;
    node->bytes = bytes;
    node->diskBytes = diskBytes;
    // Whole kilobytes, rounded down: 5,999,488 bytes become 5858 and 512 bytes become 0. The byte
    // fields keep the exact figures.
    node->size = node->leafSize = bytes / 1024;
    // A file is counted in its parent's fileCount here, by hand; a node without a parent is the
    // root and is linked to nothing.
    if (parent && isFile) {
      parent->addChildFront(node);
      ++parent->fileCount;
    } else if (parent) {
      parent->addChild(node);
    }
    nodes.push_back(node);
    return node.get();
  }
};

// Data (8,000,000 bytes): a.bin, small.txt, B (c.bin, D (e)), E (empty).
struct DataTree : SizedTree {
  // Members are initialised in the order declared, so a parent has to stand above its children.
  // The constructor's body runs after them all, which lets sumSizes see the complete tree; folders
  // are made with 0 bytes and get their totals there.
  TreeNode* data = folder(nullptr, "Data");
  TreeNode* a = file(data, "a.bin", 5999488, 6000640);
  TreeNode* small = file(data, "small.txt", 512, 4096);
  TreeNode* b = folder(data, "B");
  TreeNode* c = file(b, "c.bin", 1999999, 2002944);
  TreeNode* d = folder(b, "D");
  TreeNode* e = file(d, "e", 1, 4096);
  TreeNode* empty = folder(data, "E");
  DataTree() { sumSizes(*data); }
};

// The sizes are picked for their rounding and wording: c.bin is one byte short of B's 2,000,000
// and still shows 100.0 %, small.txt's 512 bytes of 8,000,000 show 0.0 %, and D has the singular
// forms "1 byte" and "1 file". The root has no share of a folder, files have no "Contains" line,
// and a null node gives an empty text.
TEST(NodeDetailsTest, SizesSharesAndCountsOfATreeOfKnownSizes) {
  DataTree t;
  struct Row {
    TreeNode* node;
    const char* text;
  } rows[] = {
      {t.data,
       "Path: /home/me/Data\nSize: 7.6 MiB (8,000,000 bytes)\nOn disk: 7.6 MiB (8,011,776 bytes)\n"
       "Share: 100.0 % of the whole tree\nContains: 4 files, 3 folders"},
      {t.b,
       "Path: /home/me/Data/B\nSize: 1.9 MiB (2,000,000 bytes)\nOn disk: 1.9 MiB (2,007,040 bytes)\n"
       "Share: 25.0 % of its folder, 25.0 % of the whole tree\nContains: 2 files, 1 folder"},
      {t.a,
       "Path: /home/me/Data/a.bin\nSize: 5.7 MiB (5,999,488 bytes)\n"
       "On disk: 5.7 MiB (6,000,640 bytes)\nShare: 75.0 % of its folder, 75.0 % of the whole tree"},
      {t.c,
       "Path: /home/me/Data/B/c.bin\nSize: 1.9 MiB (1,999,999 bytes)\n"
       "On disk: 1.9 MiB (2,002,944 bytes)\nShare: 100.0 % of its folder, 25.0 % of the whole tree"},
      {t.small,
       "Path: /home/me/Data/small.txt\nSize: 512 bytes\nOn disk: 4.0 KiB (4,096 bytes)\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree"},
      {t.d,
       "Path: /home/me/Data/B/D\nSize: 1 byte\nOn disk: 4.0 KiB (4,096 bytes)\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree\nContains: 1 file, 0 folders"},
      {t.empty,
       "Path: /home/me/Data/E\nSize: 0 bytes\nOn disk: 0 bytes\n"
       "Share: 0.0 % of its folder, 0.0 % of the whole tree\nContains: 0 files, 0 folders"},
      {nullptr, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(nodeDetailsText(row.node, t.data, "/home/me/Data"), row.text)
        << (row.node ? row.node->name.str() : "none");
}

// The loaded path takes the place of the root's own name, and the names below it are joined on
// with single slashes, even when the loaded path is "/" itself.
TEST(NodeDetailsTest, TheFullPathStartsAtTheLoadedFolder) {
  DataTree t;
  struct Case {
    const TreeNode* node;
    const TreeNode* root;
    const char* loaded;
    const char* path;
  } cases[] = {
      {t.e, t.data, "/srv/Data", "/srv/Data/B/D/e"},
      {t.data, t.data, "/srv/Data", "/srv/Data"},
      {t.e, t.data, "/", "/B/D/e"},          // the file system's root loaded
      {t.e, t.data, "", "Data/B/D/e"},       // no loaded path known: from the root's name
      {t.e, t.b, "/srv/Data/B", "/srv/Data/B/D/e"},  // a tree rooted below
      {t.e, nullptr, "", "Data/B/D/e"},      // no root: from the topmost node
  };
  for (const Case& c : cases) EXPECT_EQ(nodeFullPath(*c.node, c.root, c.loaded), c.path) << c.path;
  // Names in the form asked for, the loaded path as well.
  auto upper = [](std::string_view name) {
    std::string s(name);
    // std::toupper is undefined for negative values other than EOF, which a plain char above 127
    // can be; hence the cast to unsigned char first.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  };
  // The unary plus turns the captureless lambda into a plain function pointer. The loaded path
  // ends in "x" although the root is called Data, which shows that the root's name is left out.
  EXPECT_EQ(nodeFullPath(*t.c, t.data, "/srv/x", +upper), "/SRV/X/B/C.BIN");
}

// With a total of 0 there is nothing to divide by, so the shares read "-". An empty folder in a
// tree that does have bytes shows 0.0 % instead, as E does above.
TEST(NodeDetailsTest, ATreeWithoutBytesHasNoShares) {
  SizedTree t;
  TreeNode* root = t.folder(nullptr, "R");
  TreeNode* f = t.file(root, "f", 0, 0);
  sumSizes(*root);
  EXPECT_EQ(nodeDetailsText(f, root, "/R"),
            "Path: /R/f\nSize: 0 bytes\nOn disk: 0 bytes\nShare: - of its folder, - of the whole tree");
}

// The file tree's details and full path of every entry are its node's, byte
// for byte, below each tree root, from each loaded path and in each name form.
TEST(NodeDetailsTest, AnEntryOfTheFileTreeHasTheDetailsOfItsNode) {
  fixtures::BothTrees both(fixtures::oddScan());
  // The loops below use an entry's index to find its node, so a difference in count has to stop
  // the test here.
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  const FileTree::Index roots[] = {FileTree::kNone, 0, both.entry("jpg-raw"), both.entry("deep")};
  for (FileTree::Index treeRoot : roots) {
    for (const std::string loaded : {"", "/", "/home/me/Data"}) {
      for (NameForm form : {NameForm{nullptr}, &fixtures::bracketed}) {
        // Runs over the whole tree whatever the root, so entries that do not lie below treeRoot
        // are compared too, and both versions have to treat them alike.
        for (FileTree::Index i = 0; i < both.tree.size(); ++i) {
          const std::string where = "entry " + std::to_string(i) + " below " +
                                    std::to_string(treeRoot) + " from '" + loaded + "'" +
                                    (form ? " in form" : "");
          EXPECT_EQ(nodeFullPath(both.tree, i, treeRoot, loaded, form),
                    nodeFullPath(*both.nodes[i], both.node(treeRoot), loaded, form))
              << where;
          EXPECT_EQ(nodeDetailsText(both.tree, i, treeRoot, loaded, form),
                    nodeDetailsText(both.nodes[i], both.node(treeRoot), loaded, form))
              << where;
        }
        // kNone is the entry's counterpart of a null node and gives the same empty text.
        EXPECT_EQ(nodeDetailsText(both.tree, FileTree::kNone, treeRoot, loaded, form), "");
      }
    }
  }
}

}  // namespace
}  // namespace arbolux
