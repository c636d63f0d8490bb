// The tree the beam-tree scene loads: its order and the sizes of a real
// scan (the file tree against the scan alone: tests/tree/file_tree_test.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/beam_tree_scene.h"
#include "app/export_command.h"
#include "tests/support/file_tree_sums.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::RevivavoDcene;
using arbolux::FileTree;
using fixtures::findEntry;
using fixtures::makeFile;
using fixtures::TempDir;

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
  const FileTree& files = scene.files();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(fixtures::findSumViolation(files), "");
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
    const FileTree::Index i = findEntry(files, row.name);
    ASSERT_NE(i, FileTree::kNone) << row.name;
    EXPECT_EQ(files.kilobytes(i), row.size) << row.name;
    EXPECT_EQ(files.leafKilobytes(i), row.leafSize) << row.name;
    EXPECT_EQ(files.fileCount(i), row.fileCount) << row.name;
  }
  const FileTree::Index empty = findEntry(files, "empty");
  EXPECT_EQ(files.end(empty), empty + 1) << "nothing below it";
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
  const FileTree& files = scene.files();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.kilobytes(0), longest);
  EXPECT_EQ(files.leafKilobytes(0), longest);
  EXPECT_EQ(files.kilobytes(findEntry(files, "two")), 2 * kilobytes);
  EXPECT_EQ(files.kilobytes(findEntry(files, "one")), kilobytes);
  EXPECT_EQ(fixtures::findSumViolation(files), "");
  std::ostringstream json;
  arbolux::writeTreeJson(json, files);
  EXPECT_EQ(json.str().find("\"size\":-"), std::string::npos);
  EXPECT_EQ(json.str().find("\"leafSize\":-"), std::string::npos);
  // The legend's and the search's sums of bytes are held there too.
  scene.setColourByType(true);
  EXPECT_NE(scene.legendText().find("Others  100.0 %"), std::string::npos) << scene.legendText();
  scene.openSearch();
  scene.setSearchText("a");
  EXPECT_EQ(scene.nameSearch().bytes(), longest);
}

// Files in the reverse of listing order, then folders in listing order; the
// root first and every folder before its contents.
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
  const FileTree& tree = scene.files();
  std::vector<std::string> children;
  for (FileTree::Index c = 1; c < tree.end(0); c = tree.end(c)) children.emplace_back(tree.name(c));
  EXPECT_EQ(children, files);

  ASSERT_EQ(tree.size(), 1u + 8u * 3u);
  EXPECT_EQ(tree.parent(0), FileTree::kNone);
  for (FileTree::Index i = 1; i < tree.size(); ++i) EXPECT_LT(tree.parent(i), i) << tree.name(i);
}

}  // namespace
