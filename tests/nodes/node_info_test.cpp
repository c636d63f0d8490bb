// The information texts of the node under the mouse (the panel that shows
// them: tests/app/shown_info_test.cpp).
#include "nodes/node_texts.h"

#include <gtest/gtest.h>

#include "tests/support/both_trees.h"
#include "tree/node_info.h"

namespace arbolux::test {
namespace {

std::shared_ptr<TreeNode> makeNode(TreeNode* parent, const std::string& name, bool isFile,
                                   int64_t size, int64_t leafSize) {
  auto node = std::make_shared<TreeNode>();
  node->name = name;
  node->isFile = isFile;
  node->size = size;
  node->leafSize = leafSize;
  if (parent) parent->addChild(node);
  return node;
}

// Data holds only folder B (12345 kB, 345 kB in its own files), which holds file c (5 kB)
// and the empty folder E.
struct DataTree {
  std::shared_ptr<TreeNode> data = makeNode(nullptr, "Data", false, 12345, 0);
  std::shared_ptr<TreeNode> b = makeNode(data.get(), "B", false, 12345, 345);
  std::shared_ptr<TreeNode> c = makeNode(b.get(), "c", true, 5, 5);
  std::shared_ptr<TreeNode> e = makeNode(b.get(), "E", false, 0, 0);
};

TEST(NodeInfoTest, TextsOfTheDataExample) {
  DataTree t;
  struct Row {
    TreeNode* node;
    const char* header;
    const char* body;
  } rows[] = {
      {t.b.get(), "Folder B", "Size: 12000 kB\n(Size incl. Leaves 12345 kB)\nin folder /Data/"},
      {t.c.get(), "File c", "Size: 5 kB\nin folder /Data/B/"},
      {t.data.get(), "Folder Data", "Size: 12345 kB\n(Size incl. Leaves 12345 kB)\nin folder /"},
      {t.e.get(), "Folder E", "Size: 0 kB\n(Size incl. Leaves 0 kB)\nin folder /Data/B/"},
      {nullptr, "", ""},
  };
  for (const Row& row : rows) {
    const NodeInfoTexts texts = nodeInfoTexts(row.node, t.data.get());
    EXPECT_EQ(texts.header, row.header);
    EXPECT_EQ(texts.body, row.body);
  }
}

TEST(NodeInfoTest, UnreadableNodesSaySoAfterTheirName) {
  DataTree t;
  t.b->unreadable = true;
  t.c->unreadable = true;
  EXPECT_EQ(nodeInfoTexts(t.b.get(), t.data.get()).header, "Folder B (unreadable)");
  EXPECT_EQ(nodeInfoTexts(t.c.get(), t.data.get()).header, "File c (unreadable)");
  EXPECT_EQ(nodeInfoTexts(t.c.get(), t.data.get()).body, "Size: 5 kB\nin folder /Data/B/");
}

TEST(NodeInfoTest, ThePathStopsAtTheTreeRoot) {
  DataTree t;
  // With B as the tree root, Data above it is not part of any path.
  EXPECT_EQ(nodePathText(*t.c, t.b.get()), "/B/");
  EXPECT_EQ(nodePathText(*t.b, t.b.get()), "/");
}

TEST(NodeInfoTest, AChainTenThousandDeepBuildsItsWholePath) {
  auto root = makeNode(nullptr, "r", false, 0, 0);
  TreeNode* node = root.get();
  for (int i = 0; i < 10000; ++i) node = makeNode(node, "d", false, 0, 0).get();
  const std::string path = nodePathText(*node, root.get());
  EXPECT_EQ(path.size(), 1 + 2 + 2 * 9999u);
  EXPECT_EQ(path.substr(0, 7), "/r/d/d/");
}

// The file tree's texts of every entry are its node's, byte for byte, below
// each tree root and in each name form.
TEST(NodeInfoTest, AnEntryOfTheFileTreeHasTheTextsOfItsNode) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  const FileTree::Index roots[] = {FileTree::kNone, 0, both.entry("jpg-raw"), both.entry("Jpg.d")};
  for (FileTree::Index treeRoot : roots) {
    for (NameForm form : {NameForm{nullptr}, &fixtures::bracketed}) {
      for (FileTree::Index i = 0; i < both.tree.size(); ++i) {
        const std::string where = "entry " + std::to_string(i) + " below " +
                                  std::to_string(treeRoot) + (form ? " in form" : "");
        EXPECT_EQ(nodePathText(both.tree, i, treeRoot, form),
                  nodePathText(*both.nodes[i], both.node(treeRoot), form))
            << where;
        const NodeInfoTexts entry = nodeInfoTexts(both.tree, i, treeRoot, form);
        const NodeInfoTexts node = nodeInfoTexts(both.nodes[i], both.node(treeRoot), form);
        EXPECT_EQ(entry.header, node.header) << where;
        EXPECT_EQ(entry.body, node.body) << where;
      }
      EXPECT_EQ(nodeInfoTexts(both.tree, FileTree::kNone, treeRoot, form).header, "");
    }
  }
}

}  // namespace
}  // namespace arbolux::test
