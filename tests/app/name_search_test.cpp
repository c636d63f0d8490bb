// The search of names: matches without regard to case in walk order, the
// root never one, their bytes counted once, the steps round and round.
#include "app/name_search.h"

#include <gtest/gtest.h>

#include "base/text_fold.h"
#include "load/load_job.h"
#include "tests/support/fixtures.h"
#include "tests/support/odd_scan.h"
#include "tests/support/tree_builder.h"
#include "tree/file_tree_builder.h"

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
    // jpg-raw comes to 320 bytes from its two files, and the whole folder to 1325. The byte counts
    // expected below are built from these sizes.
    for (auto [name, bytes] : {std::pair{"a.JPG", 1000}, {"jpg-raw/b.jpg", 300},
                               {"jpg-raw/c.png", 20}, {"notes.txt", 5}})
      fixtures::makeFile(photos + "/" + name, bytes);
    LoadJob job;
    job.start(photos);
    tree = job.takeTree();
    // A fatal failure in SetUp keeps the test body from running, so no test looks up entries in an
    // empty tree.
    ASSERT_FALSE(tree.files.empty());
  }
  FileTree::Index entry(std::string_view name) const {
    return fixtures::findEntry(tree.files, name);
  }
  // kNone is no index into the tree, so it gets a text of its own; a step that finds nothing then
  // shows up as a readable mismatch.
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
  // Walk order puts a folder before what it holds, so jpg-raw precedes b.jpg.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.JPG", "jpg-raw", "b.jpg"}));
  EXPECT_TRUE(search.matches(entry("b.jpg")));
  EXPECT_FALSE(search.matches(entry("c.png")));
  // a.JPG gives 1000 and jpg-raw 320. The 300 of b.jpg are already within those 320; adding them
  // again would give 1620. 1320 / 1024 is 1.29, hence the 1.3 KiB of the summary.
  EXPECT_EQ(search.bytes(), 1320) << "b.jpg lies in jpg-raw's bytes";
  EXPECT_EQ(search.summary(), "3 matches, 1.3 KiB");

  // jpg-raw holds the text itself, but as the root of this search it is left out, as Photos is
  // further down.
  search.find(tree.files, entry("jpg-raw"), "jpg");
  EXPECT_EQ(names(), (std::vector<std::string>{"b.jpg"})) << "below a folder shown as the root";
  search.find(tree.files, 0, "photos");
  EXPECT_TRUE(search.matches().empty()) << "the root is not searched";
  EXPECT_EQ(search.summary(), "0 matches, 0 bytes");
  // An empty text is held by every name, yet it has to match nothing; a search below no folder is
  // empty as well.
  search.find(tree.files, 0, "");
  EXPECT_TRUE(search.matches().empty());
  search.find(tree.files, FileTree::kNone, "a");
  EXPECT_TRUE(search.matches().empty());
}

TEST_F(NameSearchTest, StepsGoRoundForwardAndBack) {
  // With a single match, a step forward from it wraps round to the same entry.
  search.find(tree.files, 0, "t");  // notes.txt only
  EXPECT_EQ(nameOf(search.step(false)), "notes.txt");
  EXPECT_EQ(nameOf(search.step(false)), "notes.txt");
  // A new search forgets the old position, so the first step back lands on the last match, and the
  // step forward from there wraps to the first.
  search.find(tree.files, 0, "jpg");
  EXPECT_EQ(nameOf(search.step(true)), "b.jpg") << "back from the start: the last";
  EXPECT_EQ(nameOf(search.step(false)), "a.JPG");
  EXPECT_EQ(nameOf(search.step(false)), "jpg-raw");
  EXPECT_EQ(nameOf(search.step(true)), "a.JPG");
  search.clear();
  EXPECT_EQ(search.step(false), FileTree::kNone);
}

// Below every folder of the file tree (and below none), each text matches
// the entries below it whose folded names hold the folded text, in the
// tree's order; their bytes count those of the matches inside no other match.
TEST(NameSearch, MatchesBelowEveryFolderAreTheEntriesThatHoldTheText) {
  FileTreeBuilder builder;
  ScanPlayer(builder).play(fixtures::oddScan());
  const FileTree tree = builder.finish();
  // kNone goes in first, so that a search below no folder is compared too.
  std::vector<FileTree::Index> roots{FileTree::kNone};
  for (FileTree::Index i = 0; i < tree.size(); ++i)
    if (!tree.isFile(i)) roots.push_back(i);
  size_t found = 0;
  // The texts include bytes that are not valid UTF-8, a control character, a trailing space, the
  // empty text and one meant to match nowhere.
  for (const std::string text :
       {"jpg", "JPG", "a", "\xE9", "\xFF\xFE", "\t", ".", "z ", "data", "", "nowhere"}) {
    for (FileTree::Index root : roots) {
      const std::string where = "'" + text + "' below " + std::to_string(root);
      std::vector<FileTree::Index> entries;
      int64_t bytes = 0;
      const auto holds = [&](FileTree::Index i) {
        return foldCase(tree.name(i)).find(foldCase(text)) != std::string::npos;
      };
      if (root != FileTree::kNone && !text.empty()) {
        // A folder's descendants follow it without a gap and stop before end(root), so starting at
        // root + 1 leaves out only the root itself.
        for (FileTree::Index i = root + 1; i < tree.end(root); ++i) {
          if (!holds(i)) continue;
          entries.push_back(i);
          bool inside = false;
          // The climb ends before root, so a root whose own name holds the text does not hide the
          // bytes below it. A match two levels under another match is still found to be inside.
          for (FileTree::Index up = tree.parent(i); up != root; up = tree.parent(up))
            inside = inside || holds(up);
          if (!inside) bytes += tree.bytes(i);
        }
      }
      const NameMatches<FileTree::Index> matches = nameMatches(tree, root, text);
      EXPECT_EQ(matches.entries, entries) << where;
      EXPECT_EQ(matches.bytes, bytes) << where;
      found += entries.size();
    }
  }
  // Expected and actual lists that are all empty would agree as well; this makes sure that the
  // comparison had real matches to work on.
  EXPECT_GT(found, 50u);
}

}  // namespace
}  // namespace arbolux
