// The kinds of files by name and execute bit, of the file tree's entries,
// and the bytes of each kind below a folder.
#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "tree/file_kind.h"
#include "tree/file_tree_builder.h"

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

// The kinds by the entries' names and execute bits; the bytes of each kind
// summed at any depth below a folder, held at the largest value.
TEST(FileKind, BytesOfEachKindBelowAFolder) {
  const int64_t most = std::numeric_limits<int64_t>::max();
  FileTreeBuilder b;
  auto* top = b.folderEntered(nullptr, "top", {});
  b.file(top, "a.jpg", {100});
  auto* d = b.folderEntered(top, "d", {});
  b.file(d, "b.png", {50});
  b.file(d, "c.zip", {7});
  auto* e = b.folderEntered(d, "e", {});
  b.file(e, "x.mkv", {most});
  b.file(e, "y.mkv", {most});
  b.folderLeft(e);
  b.folderLeft(d);
  EntryStat run{3};
  run.executable = true;
  b.file(top, "run", run);
  b.file(top, "tool", {4});  // no execute bit: no extension tells
  b.folderLeft(top);
  const FileTree t = b.finish();
  const auto kindOf = [&](std::string_view name) {
    for (FileTree::Index i = 0; i < t.size(); ++i)
      if (t.name(i) == name) return fileKindOf(t, i);
    ADD_FAILURE() << name;
    return FileKind::other;
  };
  EXPECT_EQ(kindOf("run"), FileKind::executable);
  EXPECT_EQ(kindOf("tool"), FileKind::other);
  EXPECT_EQ(kindOf("c.zip"), FileKind::archive);
  const auto bytes = bytesByKind(t, 0);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::image)], 150);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::archive)], 7);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::executable)], 3);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::other)], 4);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::video)], most);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::audio)], 0);
  // Below a folder, only what lies in it.
  const FileTree::Index folderD = t.firstSubFolder(0);
  ASSERT_EQ(t.name(folderD), "d");
  EXPECT_EQ(bytesByKind(t, folderD)[static_cast<size_t>(FileKind::image)], 50);
  EXPECT_EQ(bytesByKind(t, folderD)[static_cast<size_t>(FileKind::executable)], 0);
}

}  // namespace
}  // namespace arbolux
