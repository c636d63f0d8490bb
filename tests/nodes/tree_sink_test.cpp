// Tree nodes made from scans: exact and disk bytes beside the kilobytes,
// a file with several hard links taking its disk space once (at its first
// name in walk order, in every scan mode), folder sums of both held at the
// largest value, and folders on other file systems marked.
#include "nodes/tree_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "nodes/tree_sizes.h"
#include "tests/support/fixtures.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using arbolux::EntryStat;
using arbolux::TreeNode;

// Nodes made by a plain factory (files at the back, as a load makes them).
struct Tree {
  TreeNode holder;
  std::vector<std::shared_ptr<TreeNode>> made;
  TreeNode* root = nullptr;
  arbolux::TreeNodeSink sink{
      [this](arbolux::SceneObject* parent, bool isFile, std::string_view name) {
        made.push_back(std::make_shared<TreeNode>());
        made.back()->isFile = isFile;
        made.back()->name = name;
        parent->addChild(made.back());
        return made.back().get();
      },
      &holder, &root};
  TreeNode* node(const std::string& name) {
    for (const auto& node : made)
      if (node->name == name) return node.get();
    return nullptr;
  }
};

EntryStat stat(int64_t bytes, int64_t disk, uint64_t dev = 1, uint64_t ino = 0, uint32_t nlink = 1) {
  return {bytes, disk, dev, ino, nlink, false};
}

TEST(TreeSink, BytesDiskBytesAndHardLinksCountedOnce) {
  arbolux::ScanRecord record;
  arbolux::ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
  r.file(top, "plain", stat(1500, 4096, 1, 10));
  r.file(top, "first", stat(3000, 8192, 1, 20, 3));
  auto* sub = r.folderEntered(top, "sub", stat(4096, 4096));
  r.file(sub, "second", stat(3000, 8192, 1, 20, 3));          // the same file again
  r.file(sub, "elsewhere", stat(3000, 8192, 2, 20, 2));       // the same number on another device
  r.file(sub, "lonely", stat(700, 4096, 1, 20, 1));           // one name only: never the same
  r.error(sub, arbolux::ScanError::entry, "unreadable");
  r.otherFileSystem(sub, "mnt", stat(4096, 4096, 3, 2));
  r.folderLeft(sub);
  r.file(top, "third", stat(3000, 8192, 1, 20, 3));
  r.folderLeft(top);
  Tree tree;
  arbolux::ScanPlayer(tree.sink).play(record);
  ASSERT_NE(tree.root, nullptr);
  arbolux::sumSizes(*tree.root);
  EXPECT_EQ(arbolux::findSizeViolation(*tree.root), "");

  struct Expected {
    const char* name;
    int64_t size, bytes, diskBytes;
  } expected[] = {
      {"plain", 1, 1500, 4096},   {"first", 2, 3000, 8192},     {"second", 2, 3000, 0},
      {"elsewhere", 2, 3000, 8192}, {"lonely", 0, 700, 4096},   {"unreadable", 0, 0, 0},
      {"third", 2, 3000, 0},      {"mnt", 0, 0, 0},
      {"sub", 4, 6700, 12288},    {"top", 9, 14200, 24576},  // folders: their files only
  };
  for (const Expected& e : expected) {
    const TreeNode* node = tree.node(e.name);
    ASSERT_NE(node, nullptr) << e.name;
    EXPECT_EQ(node->size, e.size) << e.name;
    EXPECT_EQ(node->bytes, e.bytes) << e.name;
    EXPECT_EQ(node->diskBytes, e.diskBytes) << e.name;
  }
  const TreeNode* mnt = tree.node("mnt");
  EXPECT_FALSE(mnt->isFile);
  EXPECT_TRUE(mnt->otherFileSystem);
  EXPECT_FALSE(mnt->unreadable);
  EXPECT_TRUE(mnt->getChildren().empty());
  EXPECT_TRUE(tree.node("unreadable")->unreadable);
  EXPECT_FALSE(tree.node("sub")->otherFileSystem);
}

TEST(TreeSink, SumsOfBytesStayAtTheLargestValue) {
  const int64_t most = std::numeric_limits<int64_t>::max();
  arbolux::ScanRecord record;
  arbolux::ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", {});
  for (const char* name : {"a", "b"}) {
    auto* folder = r.folderEntered(top, name, {});
    r.file(folder, "x", stat(most - 1, most - 1, 1, 1));
    r.file(folder, "y", stat(most / 2, most / 2, 1, 2));
    r.folderLeft(folder);
  }
  r.folderLeft(top);
  Tree tree;
  arbolux::ScanPlayer(tree.sink).play(record);
  arbolux::sumSizes(*tree.root);
  for (const char* name : {"top", "a", "b"}) {
    EXPECT_EQ(tree.node(name)->bytes, most) << name;
    EXPECT_EQ(tree.node(name)->diskBytes, most) << name;
  }
  EXPECT_EQ(arbolux::findSizeViolation(*tree.root), "");
}

// On a real file system: a file of real blocks with a name in two folders
// takes its space once, at the name the walk meets first, in every mode.
TEST(TreeSink, AHardLinkedFileTakesItsSpaceOnceInEveryMode) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeDir(top + "/one");
  fixtures::makeDir(top + "/two");
  {
    const std::string data(20000, 'x');
    FILE* file = std::fopen((top + "/one/data").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
  }
  ASSERT_EQ(link((top + "/one/data").c_str(), (top + "/two/data").c_str()), 0);
  fixtures::makeFile(top + "/sparse", int64_t{1} << 30);
  for (arbolux::ScanMode mode :
       {arbolux::ScanMode::inStep, arbolux::ScanMode::pipelined, arbolux::ScanMode::parallel}) {
    Tree tree;
    ASSERT_TRUE(arbolux::scanDirectory(top, tree.sink, mode));
    arbolux::sumSizes(*tree.root);
    std::vector<const TreeNode*> links;
    for (const auto& node : tree.made)
      if (node->name == "data") links.push_back(node.get());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->bytes, 20000);
    EXPECT_EQ(links[1]->bytes, 20000);
    EXPECT_GE(links[0]->diskBytes, 20000);  // made first: met first
    EXPECT_EQ(links[1]->diskBytes, 0);
    EXPECT_EQ(tree.root->bytes, 40000 + (int64_t{1} << 30));
    EXPECT_EQ(tree.root->diskBytes, links[0]->diskBytes + tree.node("sparse")->diskBytes);
    EXPECT_LT(tree.node("sparse")->diskBytes, 1 << 20);
  }
}

}  // namespace
