#pragma once
// Trees the tree and node tests scan in several ways: one with entries of
// every kind (unreadable ones, links, hard links, names that are not UTF-8, a
// deep chain, a folder of many files and one of many folders), and a deep
// chain of folders with files on every level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "tests/support/fixtures.h"

namespace fixtures {

// Files and folders of every kind below top, unreadable ones among them.
inline void makeMixedTree(const std::string& top) {
  makeDir(top);
  makeDir(top + "/lockedHere", 0000);
  for (const std::string name : {"plain", "caf\xE9.txt", "\xFF\xFE", "tab\there", ".hidden"})
    makeFile(top + "/" + name, static_cast<int64_t>(name.size()) * 1000);
  makeDir(top + "/folder");
  makeFile(top + "/folder/x", 10);
  for (const auto& [target, link] : {std::pair{"plain", "toFile"}, {"folder", "toFolder"},
                                     {"/nowhere/at/all", "dangling"}, {"loopB", "loopA"},
                                     {"loopA", "loopB"}})
    ASSERT_EQ(symlink(target, (top + "/" + link).c_str()), 0);
  makeDir(top + "/many");
  int many = fixtures::openDir(top + "/many");
  for (int i = 0; i < 9000; ++i) makeFile(many, "m" + std::to_string(i), i);
  close(many);
  makeDir(top + "/errors1");
  for (const char* name : {"a", "b", "c"}) makeFile(top + "/errors1/" + std::string(name), 1);
  makeDir(top + "/errors1/locked", 0000);
  // Many folders side by side, each with files and a folder of its own:
  // the parallel scan hands most of them to other threads.
  makeDir(top + "/wide");
  int wide = fixtures::openDir(top + "/wide");
  for (int i = 0; i < 300; ++i) {
    int folder = makeDir(wide, "w" + std::to_string(i));
    for (const char* name : {"p", "q", "r"}) makeFile(folder, name, i * 100);
    close(makeDir(folder, "inner"));
    makeFile(folder, "inner/s", 5);
    if (i % 50 == 7) fchmodat(folder, "inner", 0000, 0);
    close(folder);
  }
  close(wide);
  // A file of real blocks with a second name in another folder.
  {
    std::string data(10000, 'x');
    FILE* f = std::fopen((top + "/folder/linked").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    ASSERT_EQ(link((top + "/folder/linked").c_str(), (top + "/wide/w3/linked").c_str()), 0);
  }
  makeDir(top + "/errors2");
  makeDir(top + "/errors2/sealed");
  for (const char* name : {"w", "x"}) makeFile(top + "/errors2/sealed/" + std::string(name), 1);
  chmod((top + "/errors2/sealed").c_str(), 0444);
  // 10,000 nested folders; every 1000th level also holds files (listed
  // around the next folder) and every 2500th a folder with an unlistable one.
  makeDir(top + "/chain");
  int fd = fixtures::openDir(top + "/chain");
  for (int level = 0; level < 10000; ++level) {
    if (level % 1000 == 0)
      for (const char* name : {"a", "m", "z"}) makeFile(fd, name, level);
    if (level % 2500 == 1250) {
      int x = makeDir(fd, "x" + std::to_string(level));
      close(makeDir(x, "locked"));
      fchmodat(x, "locked", 0000, 0);
      close(x);
    }
    int child = makeDir(fd, "c");
    close(fd);
    fd = child;
  }
  makeFile(fd, "leaf", 2048);
  close(fd);
}

// levels nested folders "d" below top, each level with the files a, m and z
// (as long as the level's number) beside the next folder, and with
// sideFolders also a folder "e" holding a file "f" (which the parallel scan
// may hand to another thread).
inline void makeChainOfFolders(const std::string& top, int levels, bool sideFolders = false) {
  fixtures::makeDir(top);
  int fd = fixtures::openDir(top);
  for (int level = 0; level < levels; ++level) {
    for (const char* name : {"a", "m", "z"}) makeFile(fd, name, level);
    if (sideFolders) {
      close(makeDir(fd, "e"));
      makeFile(fd, "e/f", level);
    }
    int child = makeDir(fd, "d");
    close(fd);
    fd = child;
  }
  close(fd);
}

}  // namespace fixtures
