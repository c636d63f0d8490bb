// The search of names: matches without regard to case in walk order, the
// root never one, their bytes counted once, the steps round and round.
#include "app/name_search.h"

#include <gtest/gtest.h>

#include "tests/support/both_trees.h"
#include "tests/support/tree_builder.h"

namespace arbolux {
namespace {

using fixtures::file;
using fixtures::folder;

struct NameSearchTest : ::testing::Test {
  std::shared_ptr<TreeNode> root = fixtures::buildTree(folder(
      "Photos", {file("a.JPG", 1), folder("jpg-raw", {file("b.jpg", 1), file("c.png", 1)}),
                 file("notes.txt", 1)}));
  NameSearch search;
  void SetUp() override {
    for (auto [name, bytes] : {std::pair{"a.JPG", 1000}, {"b.jpg", 300}, {"c.png", 20},
                               {"notes.txt", 5}})
      fixtures::findNode(*root, name)->bytes = bytes;
    fixtures::findNode(*root, "jpg-raw")->bytes = 320;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const TreeNode* n : search.matches()) out.push_back(n->name.str());
    return out;
  }
};

TEST_F(NameSearchTest, MatchesNamesHoldingTheTextWithoutRegardToCase) {
  search.find(root.get(), "Jpg");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.JPG", "jpg-raw", "b.jpg"}));
  EXPECT_TRUE(search.matches(*fixtures::findNode(*root, "b.jpg")));
  EXPECT_FALSE(search.matches(*fixtures::findNode(*root, "c.png")));
  EXPECT_EQ(search.bytes(), 1320) << "b.jpg lies in jpg-raw's bytes";
  EXPECT_EQ(search.summary(), "3 matches, 1.3 KiB");

  search.find(root.get(), "photos");
  EXPECT_TRUE(search.matches().empty()) << "the root is not searched";
  EXPECT_EQ(search.summary(), "0 matches, 0 bytes");
  search.find(root.get(), "");
  EXPECT_TRUE(search.matches().empty());
  search.find(nullptr, "a");
  EXPECT_TRUE(search.matches().empty());
}

TEST_F(NameSearchTest, StepsGoRoundForwardAndBack) {
  search.find(root.get(), "t");  // notes.txt only
  EXPECT_EQ(search.step(false)->name, "notes.txt");
  EXPECT_EQ(search.step(false)->name, "notes.txt");
  search.find(root.get(), "jpg");
  EXPECT_EQ(search.step(true)->name, "b.jpg") << "back from the start: the last";
  EXPECT_EQ(search.step(false)->name, "a.JPG");
  EXPECT_EQ(search.step(false)->name, "jpg-raw");
  EXPECT_EQ(search.step(true)->name, "a.JPG");
  search.clear();
  EXPECT_EQ(search.step(false), nullptr);
}

// Below every folder of the file tree (and below none), each text matches
// the entries the search of its nodes finds, in their order, of their bytes.
TEST(NameSearch, TheFileTreesMatchesAreTheNodesBelowEveryFolder) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  std::vector<FileTree::Index> roots{FileTree::kNone};
  for (FileTree::Index i = 0; i < both.tree.size(); ++i)
    if (!both.tree.isFile(i)) roots.push_back(i);
  NameSearch search;
  for (const std::string text :
       {"jpg", "JPG", "a", "\xE9", "\xFF\xFE", "\t", ".", "z ", "data", "", "nowhere"}) {
    for (FileTree::Index root : roots) {
      const std::string where = "'" + text + "' below " + std::to_string(root);
      const NameMatches<FileTree::Index> found = nameMatches(both.tree, root, text);
      search.find(both.node(root), text);
      EXPECT_EQ(both.paths(found.entries), both.paths(search.matches())) << where;
      EXPECT_EQ(found.bytes, search.bytes()) << where;
    }
  }
}

}  // namespace
}  // namespace arbolux
