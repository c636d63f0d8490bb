// The pipelined scan against the scan in step, and a recorded scan played
// back: the same calls in the same order, the same messages logged between
// them and the same result, with unreadable entries and folders, links,
// names that are not UTF-8, a deep chain, listings that span many batches
// and refused entries anywhere among them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tree/call_log_sink.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using arbolux::ScanMode;
using fixtures::CallLogSink;
using fixtures::makeDir;
using fixtures::makeFile;
using fixtures::TempDir;

// Files and folders of every kind below top, unreadable ones among them.
void makeMixedTree(const std::string& top) {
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

// "" when both texts are the same, else where they first differ.
std::string difference(const std::string& what, const std::string& inStep, const std::string& other) {
  if (inStep == other) return "";
  size_t at = 0;
  while (at < inStep.size() && at < other.size() && inStep[at] == other[at]) ++at;
  at = inStep.rfind('\n', at) + 1;  // npos + 1: from the start
  return "in step: " + inStep.substr(at, 120) + "\n" + what + ": " + other.substr(at, 120) + "\n";
}

// The pipelined scan, and a scan recorded and then played back, against
// the scan in step, with the same refusals.
std::string compareModes(const std::string& top, const CallLogSink::FailWhen& failWhen) {
  const std::string inStep = CallLogSink(failWhen).scan(top, ScanMode::inStep);
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  arbolux::scanDirectory(top, recorder);
  return difference("pipelined", inStep, CallLogSink(failWhen).scan(top, ScanMode::pipelined)) +
         difference("played back", inStep, CallLogSink(failWhen).play(record));
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ScanPipeline, MakesTheSameCallsAsTheScanInStep) {
  TempDir tmp;
  const std::string top = tmp / "top";
  makeMixedTree(top);
  // Sink failures: by call number or by what the call reports.
  auto nth = [](long n) { return [n](long call, const std::string&) { return call == n; }; };
  auto line = [](std::string part) {
    return [part](long, const std::string& l) { return l.find(part) != std::string::npos; };
  };
  auto ending = [](std::string tail) {
    return [tail](long, const std::string& l) { return l.ends_with(tail); };
  };
  struct Case {
    const char* what;
    CallLogSink::FailWhen failWhen;
  } cases[] = {
      {"no failure", {}},
      {"the top folder", nth(0)},
      {"the top folder's first entry", nth(1)},
      {"a folder with many files", line(" many #")},
      {"a file far into many batches", line(" m5000 ")},
      {"a file of the last batch", line(" m8999 ")},
      {"a folder with unreadable entries", line(" errors2 #")},
      {"an unlistable folder", ending(" locked")},
      {"an unlistable folder in the top folder", ending(" lockedHere")},
      {"an unreadable entry", line("entry error ")},
      {"a file in the deep chain", line(" z 7000")},
      {"every 1500th call", [](long call, const std::string&) { return call % 1500 == 700; }},
      {"the deepest file", line(" leaf ")},
  };
  const std::string report = fixtures::runUnprivileged([&] {
    std::string text = CallLogSink().scan(top, ScanMode::inStep);
    std::string result = text.substr(0, text.find('\n')) + " " +
                         std::to_string(count(text, "\nlog ")) + " " +
                         std::to_string(count(text, "\nfolder ")) + "\n";
    for (const Case& c : cases) {
      const std::string difference = compareModes(top, c.failWhen);
      if (!difference.empty()) result += std::string(c.what) + ":\n" + difference;
    }
    return result;
  });
  chmod((top + "/errors2/sealed").c_str(), 0755);
  // Eight read errors: six unlistable folders (one in the top folder, one in
  // errors1, four down the chain) and the two entries of sealed. Folders
  // entered: the 10,000 of the chain, 4 holding an unlistable one, 7 more.
  EXPECT_EQ(report, "ok 8 10011\n");
}

// A refusal in a listing that later fails on its own, found only after the
// walk has gone far below it: the listing ends at the refusal, with one
// error, and its parent goes on. The folder below the failing one
// holds more entries than the walk may run ahead of the sink, so the folders
// are moved (from the failing call) while the walk is still below them.
TEST(ScanPipeline, RefusalInAListingThatFailsLater) {
  TempDir tmp;
  const std::string top = tmp / "top";
  makeDir(top);
  fixtures::makeChain(top, 330);
  std::string level99 = top;
  for (int i = 0; i < 99; ++i) level99 += "/d";
  const std::string level100 = level99 + "/d", level101 = level100 + "/d";
  for (int i = 0; i < 40; ++i) makeFile(level100 + "/f" + std::to_string(i), 1);
  std::string level320 = level101;
  for (int i = 101; i < 320; ++i) level320 += "/d";
  int many = fixtures::openDir(level320);
  for (int i = 0; i < 100000; ++i) makeFile(many, "m" + std::to_string(i), 1);
  close(many);
  // Only moved from the failing call, the folder is found again below the
  // top; moved with its parent, its listing fails when the walk comes back.
  for (bool moveTheFolder : {false, true}) {
    std::string texts[2];
    for (ScanMode mode : {ScanMode::inStep, ScanMode::pipelined}) {
      // Folder #102 is the one at depth 101.
      CallLogSink sink([&](long, const std::string& line) {
        if (!line.ends_with(" #102")) return false;
        EXPECT_EQ(rename(level101.c_str(), (top + "/elsewhere").c_str()), 0);
        if (moveTheFolder) {
          EXPECT_EQ(rename(level100.c_str(), (level99 + "/gone").c_str()), 0);
        }
        return true;
      });
      texts[mode == ScanMode::pipelined] = sink.scan(top, mode);
      if (moveTheFolder) rename((level99 + "/gone").c_str(), level100.c_str());
      rename((top + "/elsewhere").c_str(), level101.c_str());
    }
    EXPECT_EQ(texts[0].substr(0, 3), "ok\n") << moveTheFolder;
    EXPECT_EQ(count(texts[0], "\nlog "), 1u) << moveTheFolder;
    EXPECT_EQ(count(texts[0], "\nfolder "), 102u) << moveTheFolder;
    EXPECT_TRUE(texts[0] == texts[1]) << moveTheFolder;
  }
}

}  // namespace
