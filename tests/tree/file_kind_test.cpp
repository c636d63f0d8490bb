// The kinds of files by name and execute bit (of nodes and below folders:
// tests/nodes/node_kinds_test.cpp).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace arbolux
