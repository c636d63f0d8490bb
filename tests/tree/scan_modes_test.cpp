// The pipelined and the parallel scans against the scan in step, and a
// recorded scan played back: the same calls in the same order, the same
// messages logged between them and the same result, with unreadable entries
// and folders, links, hard links, names that are not UTF-8, a deep chain,
// many folders handed between threads, listings that span many batches and
// refused entries anywhere among them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/test_trees.h"
#include "tests/support/unprivileged.h"
#include "tests/tree/call_log_sink.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using arbolux::ScanMode;
using fixtures::CallLogSink;
using fixtures::makeDir;
using fixtures::makeFile;
using fixtures::TempDir;
using fixtures::makeMixedTree;

// "" when both texts are the same, else where they first differ.
std::string difference(const std::string& what, const std::string& inStep, const std::string& other) {
  if (inStep == other) return "";
  size_t at = 0;
  while (at < inStep.size() && at < other.size() && inStep[at] == other[at]) ++at;
  at = inStep.rfind('\n', at) + 1;  // npos + 1: from the start
  return "in step: " + inStep.substr(at, 120) + "\n" + what + ": " + other.substr(at, 120) + "\n";
}

// The pipelined and the parallel scans (as many threads as suit the
// machine, one, and more than it has cores), and a scan recorded and then
// played back, against the scan in step, with the same refusals.
std::string compareModes(const std::string& top, const CallLogSink::FailWhen& failWhen) {
  const std::string inStep = CallLogSink(failWhen).scan(top, ScanMode::inStep);
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  arbolux::scanDirectory(top, recorder);
  std::string differences =
      difference("pipelined", inStep, CallLogSink(failWhen).scan(top, ScanMode::pipelined)) +
      difference("parallel", inStep, CallLogSink(failWhen).scan(top, ScanMode::parallel)) +
      difference("played back", inStep, CallLogSink(failWhen).play(record));
  for (size_t threads : {1, 7})
    differences += difference("parallel, " + std::to_string(threads) + " threads", inStep,
                              CallLogSink(failWhen).scanParallel(top, threads));
  return differences;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The scan in step: its result, messages logged and folders entered.
std::string summary(const std::string& top) {
  const std::string text = CallLogSink().scan(top, ScanMode::inStep);
  return text.substr(0, text.find('\n')) + " " + std::to_string(count(text, "\nlog ")) + " " +
         std::to_string(count(text, "\nfolder ")) + "\n";
}

TEST(ScanModes, MakeTheSameCallsAsTheScanInStep) {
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
      {"a folder handed to another thread", line(" w17 #")},
      {"a file in a folder handed over", line(" w40 ")},
      {"a file in the folder of many handed over", ending(" q 15000")},
      {"the folder of many handed over", line(" wide #")},
      {"a second hard link", line(" linked 10000 ")},
      {"an unlistable folder", ending(" locked")},
      {"an unlistable folder in the top folder", ending(" lockedHere")},
      {"an unreadable entry", line("entry error ")},
      {"a file in the deep chain", line(" z 7000")},
      {"every 1500th call", [](long call, const std::string&) { return call % 1500 == 700; }},
      {"the deepest file", line(" leaf ")},
  };
  const std::string report = fixtures::runUnprivileged([&] {
    std::string result = summary(top);
    for (const Case& c : cases) {
      const std::string difference = compareModes(top, c.failWhen);
      if (!difference.empty()) result += std::string(c.what) + ":\n" + difference;
    }
    return result;
  });
  chmod((top + "/errors2/sealed").c_str(), 0755);
  // Fourteen read errors: twelve unlistable folders (one in the top folder,
  // one in errors1, four down the chain, six in wide) and the two entries of
  // sealed. Folders entered: the 10,000 of the chain, 4 holding an
  // unlistable one, 8 more, and 300 + 294 in wide.
  EXPECT_EQ(report, "ok 14 10606\n");
}

// Under a descriptor limit far below the depth, with folders to hand over on
// every level (down to the depth folders are handed over at, and far
// below), every mode makes the calls of the scan in step.
TEST(ScanModes, DeepChainUnderALowDescriptorLimit) {
  TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeChainOfFolders(top, 3000, true);
  const std::string report = fixtures::runInChild([&] {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("setrlimit failed");
    return summary(top) + compareModes(top, {});
  });
  EXPECT_EQ(report, "ok 0 6001\n");
}

// Where no thread can be started (an unprivileged user allowed one process),
// the parallel and the pipelined scans fall back to the walk in step.
TEST(ScanModes, WithoutThreadsTheScansWalkInStep) {
  TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeChainOfFolders(top, 300, true);
  const std::string report = fixtures::runUnprivileged([&] {
    rlimit limit{1, 1};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0) return std::string("setrlimit failed");
    return summary(top) + compareModes(top, {});
  });
  EXPECT_EQ(report, "ok 0 601\n");
}

// A refusal in a listing that later fails on its own, found only after the
// walk has gone far below it: the listing ends at the refusal, with one
// error, and its parent goes on. The folder below the failing one
// holds more entries than the walk may run ahead of the sink, so the folders
// are moved (from the failing call) while the walk is still below them. The
// chain has one folder a level, so the parallel scan walks it on one thread,
// as the pipelined one does, and no mode may differ.
TEST(ScanModes, RefusalInAListingThatFailsLater) {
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
    std::string texts[3];
    for (ScanMode mode : {ScanMode::inStep, ScanMode::pipelined, ScanMode::parallel}) {
      // Folder #102 is the one at depth 101.
      CallLogSink sink([&](long, const std::string& line) {
        if (line.find(" d #102 ") == std::string::npos) return false;
        EXPECT_EQ(rename(level101.c_str(), (top + "/elsewhere").c_str()), 0);
        if (moveTheFolder) {
          EXPECT_EQ(rename(level100.c_str(), (level99 + "/gone").c_str()), 0);
        }
        return true;
      });
      texts[static_cast<int>(mode)] = sink.scan(top, mode);
      if (moveTheFolder) rename((level99 + "/gone").c_str(), level100.c_str());
      rename((top + "/elsewhere").c_str(), level101.c_str());
    }
    const std::string& inStep = texts[static_cast<int>(ScanMode::inStep)];
    EXPECT_EQ(inStep.substr(0, 3), "ok\n") << moveTheFolder;
    EXPECT_EQ(count(inStep, "\nlog "), 1u) << moveTheFolder;
    EXPECT_EQ(count(inStep, "\nfolder "), 102u) << moveTheFolder;
    for (ScanMode mode : {ScanMode::pipelined, ScanMode::parallel})
      EXPECT_TRUE(texts[static_cast<int>(mode)] == inStep) << moveTheFolder;
  }
}

}  // namespace
