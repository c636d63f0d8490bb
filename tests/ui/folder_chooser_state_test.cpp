/*
 * Checks how FolderChooserState lists, selects, enters and leaves folders by running it on real
 * directories. The fixture's tests build a small tree under the temp folder before each test and
 * delete it afterwards. The indices they pass to select and enter are positions in the sorted
 * listing, so a name added to the tree can shift them. The other tests need no tree of their own:
 * they check the options line, the static path helpers and the HOME look-up, which changes the
 * environment of the whole process and must put it back.
 */
#include "ui/folder_chooser_state.h"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace arbolux {
namespace {

class FolderChooserStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name gives each test of the fixture a folder of its own.
    root = (fs::temp_directory_path() /
            ("arbolux-chooser-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    // What an aborted run left behind would show up as extra entries in the listings compared
    // below.
    fs::remove_all(root);
    // The names mix cases, a leading dot, a lone byte E4 that is not valid UTF-8, and a name that
    // is. Each folder holds "inner", so entering one has something to list.
    for (const char* name : {"beta", "Alpha", "gamma", ".hidden", "K\xE4se", "Zoo", "\xC3\x84pfel"})
      fs::create_directories(fs::path(root) / name / "inner");
    std::ofstream(fs::path(root) / "afile.txt") << "x";
    fs::create_directory_symlink(fs::path(root) / "gamma", fs::path(root) / "link");
  }
  void TearDown() override { fs::remove_all(root); }
  std::string root;
};

TEST_F(FolderChooserStateTest, ListsSubFoldersOnlySortedWithoutRegardToCase) {
  FolderChooserState state(root);
  // Plain byte order would put "Zoo" (5A) before "beta" (62); ignoring case puts it after "link".
  // Bytes from 80 up come after the ASCII letters, so the name starting with C3 is last. The link
  // to a folder is listed as a folder, while afile.txt is left out.
  const std::vector<std::string> expected = {".hidden", "Alpha", "beta", "gamma", "K\xE4se",
                                             "link", "Zoo", "\xC3\x84pfel"};
  EXPECT_EQ(state.entries(), expected);
  EXPECT_TRUE(state.listError().empty());
  EXPECT_EQ(state.selected(), -1);
  // With nothing selected (-1), the choice is the folder shown.
  EXPECT_EQ(state.selectionPath(), root);
}

TEST_F(FolderChooserStateTest, EnterSelectAndUpKeepTheBytesOfNames) {
  FolderChooserState state(root + "/");
  EXPECT_EQ(state.folder(), root);
  // Index 4 is the name with the lone byte E4, which would not survive a decoding and encoding on
  // the way.
  state.select(4);
  EXPECT_EQ(state.selectionPath(), root + "/K\xE4se");
  ASSERT_TRUE(state.enter(4));
  EXPECT_EQ(state.folder(), root + "/K\xE4se");
  EXPECT_EQ(state.entries(), std::vector<std::string>{"inner"});
  // An index belongs to one listing, so entering a folder drops the selection.
  EXPECT_EQ(state.selected(), -1);
  state.up();
  EXPECT_EQ(state.folder(), root);
  EXPECT_FALSE(state.enter(99));
  state.select(99);
  EXPECT_EQ(state.selected(), -1);
}

TEST_F(FolderChooserStateTest, AFolderThatVanishedLeavesTheCurrentOneListedAfresh) {
  FolderChooserState state(root);
  // Deleted after the listing was read, so index 0 still stands for it when enter is called.
  fs::remove_all(fs::path(root) / ".hidden");
  EXPECT_FALSE(state.enter(0));
  EXPECT_EQ(state.folder(), root);
  EXPECT_EQ(state.entries().front(), "Alpha");
}

// Scan files follow the folders, in the same order, told apart by index; a
// folder named like one stays a folder, and only regular files (through a
// link too) named exactly "*.json" count.
TEST_F(FolderChooserStateTest, ListsScanFilesAfterTheFoldersAndChoosesThem) {
  const fs::path dir = fs::path(root) / "scans";
  for (const char* name : {"b", "A", "x.json"}) fs::create_directories(dir / name);
  for (const char* name : {"z.json", "B.json", "a.json", "c.JSON", "notes.txt", "json"})
    std::ofstream(dir / name) << "[1,2]";
  fs::create_symlink(dir / "z.json", dir / "link.json");
  // Both this link to nothing and the pipe below have fitting names but are no regular files, so
  // neither may appear.
  fs::create_symlink(dir / "gone", dir / "dangling.json");
  ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);

  FolderChooserState state(dir.string());
  // Folders take indices 0 to 2 and files start at 3; each group is sorted by itself, which is why
  // "x.json", a folder, comes before "a.json".
  const std::vector<std::string> expected = {"A", "b", "x.json", "a.json", "B.json",
                                             "link.json", "z.json"};
  ASSERT_EQ(state.entries(), expected);
  for (int i = 0; i < static_cast<int>(expected.size()); ++i)
    EXPECT_EQ(state.isFile(i), i >= 3) << expected[i];

  state.select(4);
  EXPECT_EQ(state.selectionPath(), (dir / "B.json").string());
  EXPECT_FALSE(state.enter(4));  // a file is chosen, not entered
  EXPECT_EQ(state.folder(), dir.string());
  EXPECT_EQ(state.selected(), 4);
  ASSERT_TRUE(state.enter(2));
  EXPECT_EQ(state.folder(), (dir / "x.json").string());

  const struct { const char* name; bool choosable; } cases[] = {
      {"a.json", true},       {"link.json", true},  {"x.json", true},   {"b", true},
      {"c.JSON", false},      {"notes.txt", false}, {"json", false},    {"missing.json", false},
      {"dangling.json", false}, {"pipe.json", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderChooserState::isChoosable((dir / c.name).string()), c.choosable) << c.name;
}

// The options start as given; the pattern line shows them so that reading
// it back matches the same names, and a typed line splits at spaces and
// commas.
TEST(FolderChooserOptionsLine, StartsFromTheOptionsGivenAndSplitsTypedPatterns) {
  const FolderChooserOptions given{true, {"*.o", "My Files", "a,b", "t\tab", "K\xE4se"}};
  FolderChooserState state("/", given);
  EXPECT_EQ(state.options(), given);
  // Space, comma and tab get a backslash, since they would split a pattern when the line is read
  // back; the star stays bare and keeps its meaning.
  EXPECT_EQ(state.excludeText(), "*.o My\\ Files a\\,b t\\\tab K\xE4se");
  state.setExcludeText(state.excludeText());
  ASSERT_EQ(state.options().excludes.size(), given.excludes.size());
  for (size_t i = 0; i < given.excludes.size(); ++i)
    EXPECT_EQ(fnmatch(state.options().excludes[i].c_str(), given.excludes[i].c_str(), 0), 0)
        << state.options().excludes[i];
  state.setOneFileSystem(false);
  EXPECT_FALSE(state.options().oneFileSystem);

  // Runs of separators make no empty patterns, an escaped separator does not split, and a
  // backslash at the very end is kept.
  const struct { const char* typed; std::vector<std::string> patterns; } lines[] = {
      {"", {}},
      {" ,, \t, ", {}},
      {"*.o node_modules", {"*.o", "node_modules"}},
      {"*.o,build ,  .git,", {"*.o", "build", ".git"}},
      {"My\\ Files,a\\,b", {"My\\ Files", "a\\,b"}},
      {"tail\\", {"tail\\"}},
  };
  for (const auto& line : lines) {
    state.setExcludeText(line.typed);
    EXPECT_EQ(state.options().excludes, line.patterns) << line.typed;
  }
}

TEST(FolderChooserPaths, ParentJoinAndStart) {
  const struct { const char* path; const char* parent; } parents[] = {
      {"/", "/"}, {"/home", "/"}, {"/home/user", "/home"}, {"/home/user/", "/home"},
  };
  for (const auto& c : parents) EXPECT_EQ(FolderChooserState::parentOf(c.path), c.parent) << c.path;
  EXPECT_EQ(FolderChooserState::join("/", "etc"), "/etc");
  EXPECT_EQ(FolderChooserState::join("/home", "u"), "/home/u");
  // No part of this path below the root exists, so the start ends at "/".
  EXPECT_EQ(FolderChooserState("/no/such/folder/at/all").folder(), "/");
  EXPECT_TRUE(FolderChooserState("/").atRoot());
}

TEST(FolderChooserPaths, HomeFolderFallsBackToRoot) {
  const char* saved = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer from getenv; the pointer itself is only
  // tested later, to tell an unset HOME from an empty one.
  const std::string before = saved ? saved : "";
  const fs::path home = fs::temp_directory_path();
  const struct { const char* value; std::string expected; } cases[] = {
      {"/no/such/home", "/"}, {"", "/"}, {"relative", "/"},
      {home.c_str(), FolderChooserState::parentOf(home.string() + "/x")},
  };
  for (const auto& c : cases) {
    setenv("HOME", c.value, 1);
    EXPECT_EQ(FolderChooserState::homeFolder(), c.expected) << c.value;
  }
  if (saved) setenv("HOME", before.c_str(), 1); else unsetenv("HOME");
}

TEST_F(FolderChooserStateTest, TypedPathsResolveAgainstHomeAndTheCurrentFolder) {
  FolderChooserState state(root);
  const std::string home = FolderChooserState::homeFolder();
  EXPECT_EQ(state.resolveTyped("/etc"), "/etc");
  EXPECT_EQ(state.resolveTyped("beta/inner"), root + "/beta/inner");
  EXPECT_EQ(state.resolveTyped("~"), home);
  EXPECT_EQ(state.resolveTyped("~/x"), FolderChooserState::join(home, "x"));
  // Empty input stays empty and does not turn into the current folder.
  EXPECT_EQ(state.resolveTyped(""), "");
  EXPECT_TRUE(FolderChooserState::isFolder(state.resolveTyped("link")));
  EXPECT_FALSE(FolderChooserState::isFolder(state.resolveTyped("afile.txt")));
}

}  // namespace
}  // namespace arbolux
