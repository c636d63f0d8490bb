// The search of names: matches without regard to case in walk order, the
// root never one, their bytes counted once, the steps round and round.
#include "app/name_search.h"

#include <gtest/gtest.h>

#include "load/load_job.h"
#include "tests/support/both_trees.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"
#include "nodes/tree_node_handle.h"

namespace arbolux {
namespace {

// A folder loaded as the scene loads it; its root is entry 0.
struct NameSearchTest : ::testing::Test {
  fixtures::TempDir tmp;
  LoadedTree tree;
  NameSearch search;
  void SetUp() override {
    const std::string photos = tmp / "Photos";
    fixtures::makeDir(photos);
    fixtures::makeDir(photos + "/jpg-raw");
    for (auto [name, bytes] : {std::pair{"a.JPG", 1000}, {"jpg-raw/b.jpg", 300},
                               {"jpg-raw/c.png", 20}, {"notes.txt", 5}})
      fixtures::makeFile(photos + "/" + name, bytes);
    LoadJob job;
    job.start(photos);
    tree = job.takeTree();
    ASSERT_FALSE(tree.files.empty());
  }
  FileTree::Index entry(std::string_view name) const {
    return fixtures::findEntry(tree.files, name);
  }
  std::string nameOf(FileTree::Index i) const {
    return i == FileTree::kNone ? "(none)" : std::string(tree.files.name(i));
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const FileTree::Index i : search.matches()) out.push_back(nameOf(i));
    return out;
  }
};

TEST_F(NameSearchTest, MatchesNamesHoldingTheTextWithoutRegardToCase) {
  search.find(tree.files, 0, "Jpg");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.JPG", "jpg-raw", "b.jpg"}));
  EXPECT_TRUE(search.matches(entry("b.jpg")));
  EXPECT_FALSE(search.matches(entry("c.png")));
  EXPECT_EQ(search.bytes(), 1320) << "b.jpg lies in jpg-raw's bytes";
  EXPECT_EQ(search.summary(), "3 matches, 1.3 KiB");

  search.find(tree.files, entry("jpg-raw"), "jpg");
  EXPECT_EQ(names(), (std::vector<std::string>{"b.jpg"})) << "below a folder shown as the root";
  search.find(tree.files, 0, "photos");
  EXPECT_TRUE(search.matches().empty()) << "the root is not searched";
  EXPECT_EQ(search.summary(), "0 matches, 0 bytes");
  search.find(tree.files, 0, "");
  EXPECT_TRUE(search.matches().empty());
  search.find(tree.files, FileTree::kNone, "a");
  EXPECT_TRUE(search.matches().empty());
}

TEST_F(NameSearchTest, StepsGoRoundForwardAndBack) {
  search.find(tree.files, 0, "t");  // notes.txt only
  EXPECT_EQ(nameOf(search.step(false)), "notes.txt");
  EXPECT_EQ(nameOf(search.step(false)), "notes.txt");
  search.find(tree.files, 0, "jpg");
  EXPECT_EQ(nameOf(search.step(true)), "b.jpg") << "back from the start: the last";
  EXPECT_EQ(nameOf(search.step(false)), "a.JPG");
  EXPECT_EQ(nameOf(search.step(false)), "jpg-raw");
  EXPECT_EQ(nameOf(search.step(true)), "a.JPG");
  search.clear();
  EXPECT_EQ(search.step(false), FileTree::kNone);
}

// Below every folder of the file tree (and below none), each text matches
// the entries the same walk finds over the nodes, in their order, of their bytes.
TEST(NameSearch, TheFileTreesMatchesAreTheNodesBelowEveryFolder) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  std::vector<FileTree::Index> roots{FileTree::kNone};
  for (FileTree::Index i = 0; i < both.tree.size(); ++i)
    if (!both.tree.isFile(i)) roots.push_back(i);
  for (const std::string text :
       {"jpg", "JPG", "a", "\xE9", "\xFF\xFE", "\t", ".", "z ", "data", "", "nowhere"}) {
    for (FileTree::Index root : roots) {
      const std::string where = "'" + text + "' below " + std::to_string(root);
      const NameMatches<FileTree::Index> found = nameMatches(both.tree, root, text);
      const NameMatches<TreeNode*> nodes =
          tree_read::nameMatches(TreeNodeHandle<TreeNode>{}, both.node(root), text);
      EXPECT_EQ(both.paths(found.entries), both.paths(nodes.entries)) << where;
      EXPECT_EQ(found.bytes, nodes.bytes) << where;
    }
  }
}

}  // namespace
}  // namespace arbolux
