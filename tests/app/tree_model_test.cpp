// Tree nodes in the beam-tree scene: creation, child order, and the sizes of a
// real scan (the sums alone: tests/nodes/tree_sizes_test.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

#include "app/beam_tree_scene.h"
#include "app/export_command.h"
#include "engine/renderer.h"
#include "nodes/tree_sizes.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::RevivavoDcene;
using arbolux::TreeNode;
using fixtures::makeFile;
using fixtures::TempDir;

TEST(TreeModel, CreateNodeAttachesFilesFrontFoldersBackWithOwnRenderers) {
  RevivavoDcene scene;
  TreeNode* root = scene.createNode(&scene.getRootObject(), false);
  root->name = "root";
  for (auto [name, isFile] : {std::pair{"a.txt", true}, {"B", false}, {"c.txt", true}, {"D", false}})
    scene.createNode(root, isFile)->name = name;

  std::vector<std::string> children;
  for (size_t i = 0; i < root->getChildren().size(); ++i)
    children.push_back(arbolux::childNode(*root, i)->name.str());
  EXPECT_EQ(children, (std::vector<std::string>{"c.txt", "a.txt", "B", "D"}));
  EXPECT_EQ(root->getParent(), &scene.getRootObject());

  // allObjects and renderers in creation order; each renderer is the node's own.
  const auto& objects = scene.getAllObjects();
  const auto& renderers = scene.getRenderers();
  ASSERT_EQ(objects.size(), 5u);
  ASSERT_EQ(renderers.size(), 5u);
  const char* created[] = {"root", "a.txt", "B", "c.txt", "D"};
  for (size_t i = 0; i < 5; ++i) {
    auto* node = dynamic_cast<TreeNode*>(objects[i].get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, created[i]);
    EXPECT_EQ(node->isFile, node->name.view().find('.') != std::string::npos);
    EXPECT_EQ(node->getScene(), &scene);
    EXPECT_EQ(node->fileCount, 0);
    EXPECT_TRUE(node->hasRenderer());
    EXPECT_EQ(node->getRenderer(), renderers[i]);
    EXPECT_NE(dynamic_cast<arbolux::MeshRenderer*>(renderers[i].get()), nullptr);
    EXPECT_EQ(renderers[i]->getId(), 30);
    EXPECT_EQ(renderers[i]->getScene(), &scene);
    EXPECT_EQ(renderers[i]->lockObject(), objects[i]);
    if (i > 0) {
      EXPECT_EQ(node->getParent(), root);
    }
  }
  // The renderer does not keep its node alive.
  std::weak_ptr<arbolux::Renderer> renderer = renderers[0];
  scene.reset();
  EXPECT_TRUE(renderer.expired());
}

// Sizes after a real scan: kilobytes truncated per file, summed per folder.
TEST(TreeModel, ScannedSizesFollowTheInvariants) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  makeFile(top + "/k1023", 1023);
  makeFile(top + "/k1024", 1024);
  makeFile(top + "/k2047", 2047);
  makeFile(top + "/zero", 0);
  fixtures::makeDir(top + "/three");
  for (const char* name : {"a", "b", "c"}) makeFile(top + "/three/" + name, 600);
  fixtures::makeDir(top + "/onlyFolders");
  fixtures::makeDir(top + "/onlyFolders/x");
  makeFile(top + "/onlyFolders/x/f", 2048);
  fixtures::makeDir(top + "/onlyFolders/y");
  makeFile(top + "/onlyFolders/y/g", 5000 * 1024 + 1023);
  fixtures::makeDir(top + "/empty");
  makeFile(top + "/huge", int64_t{5} << 41);  // 10 TB: beyond 32-bit kilobyte sums

  RevivavoDcene scene;
  ASSERT_TRUE(scene.loadDirectory(top));
  TreeNode& root = *scene.treeRoot;
  EXPECT_EQ(arbolux::findSizeViolation(root), "");
  struct Row {
    const char* name;
    int64_t size, leafSize, fileCount;
  } rows[] = {
      {"k1023", 0, 0, 0},       {"k1024", 1, 1, 0},   {"k2047", 1, 1, 0},
      {"zero", 0, 0, 0},        {"three", 0, 0, 3},   {"empty", 0, 0, 0},
      {"onlyFolders", 5002, 0, 0}, {"x", 2, 2, 1},    {"y", 5000, 5000, 1},
      {"huge", int64_t{10} << 30, int64_t{10} << 30, 0},
      {"top", (int64_t{10} << 30) + 5004, (int64_t{10} << 30) + 2, 5},
  };
  for (const Row& row : rows) {
    TreeNode* node = fixtures::findNode(root, row.name);
    ASSERT_NE(node, nullptr) << row.name;
    EXPECT_EQ(node->size, row.size) << row.name;
    EXPECT_EQ(node->leafSize, row.leafSize) << row.name;
    EXPECT_EQ(node->fileCount, row.fileCount) << row.name;
  }
  EXPECT_TRUE(fixtures::findNode(root, "empty")->getChildren().empty());
}

// Sparse files of the largest length a file can have: their kilobytes add up
// past the largest int64 in a folder (1,030 of them) and across folders;
// every such sum stays at the largest value, never turning negative.
TEST(TreeModel, ScannedSumsHoldAtTheLargestValue) {
  if (access("/dev/shm", W_OK) != 0) GTEST_SKIP() << "no /dev/shm for files of 2^63-1 bytes";
  TempDir tmp("arbolux-sums", "/dev/shm");
  const int64_t longest = std::numeric_limits<int64_t>::max();
  const int64_t kilobytes = longest / 1024;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  int fd = fixtures::openDir(top);
  for (int i = 0; i < 1030; ++i) makeFile(fd, "f" + std::to_string(i), longest);
  close(fd);
  for (const char* folder : {"/two", "/one"}) fixtures::makeDir(top + folder);
  for (const char* file : {"/two/a", "/two/b", "/one/a"}) makeFile(top + file, longest);
  RevivavoDcene scene;
  ASSERT_TRUE(scene.loadDirectory(top));
  const TreeNode& root = *scene.treeRoot;
  EXPECT_EQ(root.size, longest);
  EXPECT_EQ(root.leafSize, longest);
  EXPECT_EQ(fixtures::findNode(*scene.treeRoot, "two")->size, 2 * kilobytes);
  EXPECT_EQ(fixtures::findNode(*scene.treeRoot, "one")->size, kilobytes);
  EXPECT_EQ(arbolux::findSizeViolation(root), "");
  std::ostringstream json;
  arbolux::writeTreeJson(json, root);
  EXPECT_EQ(json.str().find("\"size\":-"), std::string::npos);
  EXPECT_EQ(json.str().find("\"leafSize\":-"), std::string::npos);
  // The legend's and the search's sums of bytes are held there too.
  scene.setColourByType(true);
  EXPECT_NE(scene.legendText().find("Others  100.0 %"), std::string::npos) << scene.legendText();
  scene.openSearch();
  scene.setSearchText("a");
  EXPECT_EQ(scene.nameSearch().bytes(), longest);
}

// Files in the reverse of listing order, then folders in listing order; in
// allObjects the root first and every folder before its contents.
TEST(TreeModel, ScannedChildOrderAndCreationOrder) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (int i = 0; i < 8; ++i) {
    makeFile(top + "/file" + std::to_string(i), 1);
    fixtures::makeDir(top + "/dir" + std::to_string(i));
    makeFile(top + "/dir" + std::to_string(i) + "/inner", 1);
  }
  std::vector<std::string> files, folders;
  for (const auto& entry : std::filesystem::directory_iterator(top))
    (entry.is_directory() ? folders : files).push_back(entry.path().filename().string());
  std::reverse(files.begin(), files.end());
  files.insert(files.end(), folders.begin(), folders.end());

  RevivavoDcene scene;
  ASSERT_TRUE(scene.loadDirectory(top));
  std::vector<std::string> children;
  for (size_t i = 0; i < scene.treeRoot->getChildren().size(); ++i)
    children.push_back(arbolux::childNode(*scene.treeRoot, i)->name.str());
  EXPECT_EQ(children, files);

  std::map<const arbolux::SceneObject*, size_t> position;
  for (const auto& object : scene.getAllObjects()) position[object.get()] = position.size();
  EXPECT_EQ(position[scene.treeRoot], 0u);
  EXPECT_EQ(position.size(), 1u + 8u * 3u);
  for (const auto& [object, index] : position) {
    if (object != scene.treeRoot) {
      EXPECT_LT(position.at(object->getParent()), index);
    }
  }
}

}  // namespace
