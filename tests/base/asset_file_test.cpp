// Reading the program's own files: regular files only, up to a limit, and
// never waiting on a FIFO or a device.
#include "base/asset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/unprivileged.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;

// Checks which files readAssetFile accepts and what reason it gives for the others, using real
// files, links and a FIFO in a temporary directory made anew for each test. Reads that might block
// or that depend on permissions run through helpers taking a function and returning its text, so
// the outcome is compared in the test itself. The directory is opened to other users because one
// test reads without privileges.
class AssetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/arbolux-asset-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void write(const char* name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(AssetFileTest, ARegularFileIsReadWhole) {
  // The zero byte near the end catches any handling as a C string, which would lose the last
  // characters.
  const std::string text = std::string("technique fade\n") + std::string(40000, 'x') + '\0' + "end";
  write("a.fx", text);
  std::string contents, reason;
  ASSERT_TRUE(readAssetFile(path("a.fx"), &contents, &reason)) << reason;
  EXPECT_EQ(contents, text);
  write("empty", "");
  // contents still holds the previous text here, so an empty file must replace it.
  ASSERT_TRUE(readAssetFile(path("empty"), &contents, &reason)) << reason;
  EXPECT_EQ(contents, "");
}

// Each case is read in a child process that the alarm ends, so a read that
// waits fails the case instead of holding up the test.
TEST_F(AssetFileTest, WhatIsNoSmallRegularFileIsRefusedAtOnce) {
  write("nine", "123456789");
  write("eight", "12345678");
  // Nobody opens the FIFO for writing, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink("fifo", dir_ / "to-fifo");
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* name;
    size_t limit;
    const char* outcome;  // the reason's start; "" when read
  };
  const Case cases[] = {
      {"eight", 8, ""},
      {"nine", 8, "larger than 8 bytes"},
      {"missing", kAssetSizeLimit, "file not found"},
      {"folder", kAssetSizeLimit, "not a regular file"},
      {"fifo", kAssetSizeLimit, "not a regular file"},
      {"to-fifo", kAssetSizeLimit, "not a regular file"},
      {"zero", kAssetSizeLimit, "not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string file = path(c.name);
    const std::string outcome = fixtures::runInChild([&] {
      // The default action of the alarm signal ends the process, so a hanging read lasts a minute
      // at most.
      alarm(60);
      std::string contents, reason;
      return readAssetFile(file, &contents, &reason, c.limit) ? std::string() : reason;
    });
    EXPECT_EQ(outcome.substr(0, std::string(c.outcome).size()), c.outcome) << c.name;
    // An empty expected start matches any text above, so success needs this check of its own.
    EXPECT_EQ(outcome.empty(), *c.outcome == '\0') << c.name << ": " << outcome;
  }
}

TEST_F(AssetFileTest, ALargeSparseFileIsRefusedWithoutBeingRead) {
  { std::ofstream(dir_ / "huge"); }
  fs::resize_file(dir_ / "huge", uintmax_t{1} << 40);  // a terabyte of nothing
  std::string contents = "kept", reason;
  EXPECT_FALSE(readAssetFile(path("huge"), &contents, &reason));
  EXPECT_EQ(reason, "larger than " + std::to_string(kAssetSizeLimit) + " bytes");
  // A refusal leaves the caller's string untouched.
  EXPECT_EQ(contents, "kept");
}

TEST_F(AssetFileTest, AnUnreadableFileGivesTheSystemsReason) {
  write("locked", "<a/>");
  fs::permissions(dir_ / "locked", fs::perms::none);
  const std::string file = path("locked");
  // Root may read a file whatever its mode, so the refusal shows only without privileges.
  const std::string reason = fixtures::runUnprivileged([&] {
    std::string contents, why;
    return readAssetFile(file, &contents, &why) ? std::string("read") : why;
  });
  EXPECT_EQ(reason, "cannot open: Permission denied");
}

}  // namespace
}  // namespace arbolux
