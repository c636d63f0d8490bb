// The kinds of files by name and execute bit, and the bytes of each kind below a folder.
#include <gtest/gtest.h>

#include "tests/support/both_trees.h"
#include "tests/support/tree_builder.h"
#include "tree/file_kind.h"

namespace arbolux {
namespace {

TEST(FileKind, ByTheLastExtensionThenTheExecuteBitOrALibraryName) {
  struct Case {
    const char* name;
    bool executable;
    FileKind kind;
  } cases[] = {
      {"a.jpg", false, FileKind::image},       {"B.JPG", false, FileKind::image},
      {"x.tar.gz", false, FileKind::archive},  {"x.tgz", false, FileKind::archive},
      {"film.mkv", false, FileKind::video},    {"song.flac", false, FileKind::audio},
      {"paper.pdf", false, FileKind::document}, {"main.cpp", false, FileKind::source},
      {"build.sh", true, FileKind::source},    // the extension comes first
      {"photo.jpg", true, FileKind::image},
      {"libz.so", false, FileKind::executable}, {"libz.so.1", false, FileKind::executable},
      {"libz.so.1.2.13", false, FileKind::executable},
      {"tool", true, FileKind::executable},    {"tool", false, FileKind::other},
      {"app.exe", false, FileKind::executable}, {"Makefile", false, FileKind::other},
      {".bashrc", false, FileKind::other},     {"trailing.", false, FileKind::other},
      {"x.sox", false, FileKind::other},       {".so", false, FileKind::other},
      {"a.so.x", false, FileKind::other},      {"", false, FileKind::other},
  };
  for (const Case& c : cases) EXPECT_EQ(fileKindOf(c.name, c.executable), c.kind) << c.name;
  EXPECT_STREQ(fileKindName(FileKind::archive), "Archives");
  EXPECT_STREQ(fileKindName(FileKind::executable), "Executables and libraries");
  EXPECT_STREQ(fileKindName(FileKind::other), "Others");
}

TEST(FileKind, BytesOfEachKindBelowAFolder) {
  using fixtures::file;
  using fixtures::folder;
  auto root = fixtures::buildTree(
      folder("top", {file("a.jpg", 1), folder("d", {file("b.png", 1), file("c.zip", 1)}),
                     file("run", 1)}));
  for (auto [name, bytes] : {std::pair{"a.jpg", 100}, {"b.png", 50}, {"c.zip", 7}, {"run", 3}})
    fixtures::findNode(*root, name)->bytes = bytes;
  fixtures::findNode(*root, "run")->executable = true;
  const auto bytes = bytesByKind(*root);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::image)], 150);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::archive)], 7);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::executable)], 3);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::other)], 0);
}

// Each file of the file tree is of its node's kind, and below each folder
// there are the node's bytes of each kind.
TEST(FileKind, OfTheFileTreeAsOfItsNodes) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  for (FileTree::Index i = 0; i < both.tree.size(); ++i) {
    const TreeNode& node = *both.nodes[i];
    if (node.isFile)
      EXPECT_EQ(fileKindOf(both.tree, i), fileKindOf(node)) << node.name;
    else
      EXPECT_EQ(bytesByKind(both.tree, i), bytesByKind(node)) << node.name;
  }
}

}  // namespace
}  // namespace arbolux
