// The information texts of the entry under the mouse (the panel that shows
// them: tests/app/shown_info_test.cpp).
#include "tree/node_info.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/odd_scan.h"
#include "tree/file_tree_builder.h"

namespace arbolux {
namespace {

using Index = FileTree::Index;

// Data holds only folder B (12345 kB, 345 kB of them in its own files c and
// x), which holds, besides, folder F (12000 kB), the empty folder E and, with
// unreadable, an entry that could not be read and a listing that broke off.
FileTree dataTree(bool unreadable = false) {
  FileTreeBuilder b;
  auto* data = b.folderEntered(nullptr, "Data", {});
  auto* folderB = b.folderEntered(data, "B", {});
  b.file(folderB, "c", {5 * 1024});
  b.file(folderB, "x", {340 * 1024});
  auto* folderF = b.folderEntered(folderB, "F", {});
  b.file(folderF, "big", {12000 * 1024});
  b.folderLeft(folderF);
  b.folderLeft(b.folderEntered(folderB, "E", {}));
  if (unreadable) {
    b.error(folderB, ScanError::entry, "u");
    b.error(folderB, ScanError::listing, "");
  }
  b.folderLeft(folderB);
  b.folderLeft(data);
  return b.finish();
}

Index named(const FileTree& tree, std::string_view name) {
  for (Index i = 0; i < tree.size(); ++i)
    if (tree.name(i) == name) return i;
  ADD_FAILURE() << "no entry " << name;
  return FileTree::kNone;
}

TEST(NodeInfoTest, TextsOfTheDataExample) {
  const FileTree t = dataTree();
  struct Row {
    const char* name;  // null: none
    const char* header;
    const char* body;
  } rows[] = {
      {"B", "Folder B", "Size: 12000 kB\n(Size incl. Leaves 12345 kB)\nin folder /Data/"},
      {"c", "File c", "Size: 5 kB\nin folder /Data/B/"},
      {"Data", "Folder Data", "Size: 12345 kB\n(Size incl. Leaves 12345 kB)\nin folder /"},
      {"E", "Folder E", "Size: 0 kB\n(Size incl. Leaves 0 kB)\nin folder /Data/B/"},
      {nullptr, "", ""},
  };
  for (const Row& row : rows) {
    const NodeInfoTexts texts = nodeInfoTexts(t, row.name ? named(t, row.name) : FileTree::kNone, 0);
    EXPECT_EQ(texts.header, row.header);
    EXPECT_EQ(texts.body, row.body);
  }
}

TEST(NodeInfoTest, UnreadableEntriesSaySoAfterTheirName) {
  const FileTree t = dataTree(true);
  EXPECT_EQ(nodeInfoTexts(t, named(t, "B"), 0).header, "Folder B (unreadable)");
  EXPECT_EQ(nodeInfoTexts(t, named(t, "u"), 0).header, "File u (unreadable)");
  EXPECT_EQ(nodeInfoTexts(t, named(t, "u"), 0).body, "Size: 0 kB\nin folder /Data/B/");
  EXPECT_EQ(nodeInfoTexts(t, named(t, "c"), 0).header, "File c");
}

TEST(NodeInfoTest, ThePathStopsAtTheTreeRoot) {
  const FileTree t = dataTree();
  // With B as the tree root, Data above it is not part of any path.
  EXPECT_EQ(nodePathText(t, named(t, "c"), named(t, "B")), "/B/");
  EXPECT_EQ(nodePathText(t, named(t, "B"), named(t, "B")), "/");
  EXPECT_EQ(nodePathText(t, named(t, "big"), FileTree::kNone), "/Data/B/F/");
}

// Names in the form asked for: the entry's and its folders'.
TEST(NodeInfoTest, NamesInTheFormAskedFor) {
  FileTreeBuilder b;
  ScanPlayer(b).play(fixtures::oddScan());
  const FileTree t = b.finish();
  const NodeInfoTexts texts = nodeInfoTexts(t, named(t, "scan.JPEG"), 0, &fixtures::bracketed);
  EXPECT_EQ(texts.header, "File <scan.JPEG>");
  EXPECT_EQ(texts.body, "Size: 120563 kB\nin folder /<Data>/<jpg-raw>/<deep>/<Jpg.d>/");
  EXPECT_EQ(nodePathText(t, named(t, "tab\there"), 0, &fixtures::bracketed), "/<Data>/");
}

TEST(NodeInfoTest, AChainTenThousandDeepBuildsItsWholePath) {
  FileTreeBuilder b;
  ScanSink::Folder folder = b.folderEntered(nullptr, "r", {});
  std::vector<ScanSink::Folder> open{folder};
  for (int i = 0; i < 10000; ++i) open.push_back(b.folderEntered(open.back(), "d", {}));
  for (auto it = open.rbegin(); it != open.rend(); ++it) b.folderLeft(*it);
  const FileTree t = b.finish();
  const std::string path = nodePathText(t, static_cast<Index>(t.size() - 1), 0);
  EXPECT_EQ(path.size(), 1 + 2 + 2 * 9999u);
  EXPECT_EQ(path.substr(0, 7), "/r/d/d/");
}

}  // namespace
}  // namespace arbolux
