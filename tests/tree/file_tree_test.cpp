// The file tree as arrays holds what the scan reported, in the tree's order:
// every entry's name, kind, marks, parent and end, its sizes and counts
// summed (held at the largest value), a file with several hard links taking
// its disk space once, at its first name in walk order, and keeping its
// identity under each name; names keep every byte.
#include "tree/file_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/saturating.h"
#include "tests/support/file_tree_sums.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_trees.h"
#include "tests/support/tree_builder.h"
#include "tests/tree/recording_sink.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

using Index = FileTree::Index;
using fixtures::Recorded;

EntryStat stat(int64_t bytes, int64_t disk, uint64_t ino = 0, uint32_t nlink = 1,
               uint64_t dev = 1) {
  return {bytes, disk, dev, ino, nlink, false};
}

FileTree treeOf(const ScanRecord& record) {
  FileTreeBuilder builder;
  ScanPlayer(builder).play(record);
  return builder.finish();
}

// Holds the tree to the scan as a plain tree of what it reported: in
// pre-order, each folder before its files (in the reverse of listing order),
// then its sub-folders (in listing order) with all below them; the sums
// made again from the files.
void expectHoldsTheScan(const ScanRecord& record, const std::string& what) {
  SCOPED_TRACE(what);
  fixtures::RecordingSink sink;
  ScanPlayer(sink).play(record);
  const FileTree tree = treeOf(record);
  ASSERT_NE(sink.top(), nullptr);
  EXPECT_EQ(fixtures::findSumViolation(tree), "");
  // The order, on a stack of its own (the trees may be 10,000 deep).
  std::vector<const Recorded*> order;
  std::unordered_map<const Recorded*, Index> indexOf;
  std::vector<const Recorded*> stack{sink.top()};
  while (!stack.empty()) {
    const Recorded* entry = stack.back();
    stack.pop_back();
    indexOf[entry] = static_cast<Index>(order.size());
    order.push_back(entry);
    for (auto it = entry->children.rbegin(); it != entry->children.rend(); ++it)
      if (!(*it)->isFile) stack.push_back(*it);
    for (const Recorded* child : entry->children)
      if (child->isFile) stack.push_back(child);
  }
  ASSERT_EQ(tree.size(), order.size());
  // A hard-linked file's space at its first name in walk order (the order reported).
  std::set<std::pair<uint64_t, uint64_t>> linked;
  std::unordered_map<const Recorded*, int64_t> diskOf;
  for (const Recorded& entry : sink.nodes) {
    if (!entry.isFile) continue;
    const bool again =
        entry.stat.nlink > 1 && !linked.insert({entry.stat.dev, entry.stat.ino}).second;
    diskOf[&entry] = again ? 0 : entry.stat.diskBytes;
  }
  // The sums, children before their folder.
  struct Sums {
    int64_t kilobytes = 0, leaves = 0, bytes = 0, disk = 0;
    Index files = 0, filesBelow = 0, foldersBelow = 0;
  };
  std::vector<Sums> sums(order.size());
  for (size_t k = order.size(); k-- > 0;) {
    const Recorded& entry = *order[k];
    Sums& s = sums[k];
    if (entry.isFile) {
      s.kilobytes = s.leaves = entry.stat.bytes / 1024;
      s.bytes = entry.stat.bytes;
      s.disk = diskOf.at(&entry);
    }
    if (!entry.parent) continue;
    Sums& up = sums[indexOf.at(entry.parent)];
    up.kilobytes = addSaturated(up.kilobytes, s.kilobytes);
    up.bytes = addSaturated(up.bytes, s.bytes);
    up.disk = addSaturated(up.disk, s.disk);
    if (entry.isFile) {
      up.leaves = addSaturated(up.leaves, s.kilobytes);
      ++up.files;
      ++up.filesBelow;
    } else {
      up.filesBelow += s.filesBelow;
      up.foldersBelow += 1 + s.foldersBelow;
    }
  }
  for (Index i = 0; i < tree.size(); ++i) {
    const Recorded& entry = *order[i];
    const Sums& s = sums[i];
    const std::string where = "entry " + std::to_string(i) + " (" + entry.name + ")";
    ASSERT_EQ(tree.name(i), entry.name) << where;
    EXPECT_EQ(tree.isFile(i), entry.isFile) << where;
    EXPECT_EQ(tree.unreadable(i), entry.unreadable) << where;
    EXPECT_EQ(tree.otherFileSystem(i), entry.otherFileSystem) << where;
    EXPECT_EQ(tree.executable(i), entry.isFile && entry.stat.executable) << where;
    EXPECT_EQ(tree.parent(i), entry.parent ? indexOf.at(entry.parent) : FileTree::kNone) << where;
    EXPECT_EQ(tree.kilobytes(i), s.kilobytes) << where;
    EXPECT_EQ(tree.leafKilobytes(i), s.leaves) << where;
    EXPECT_EQ(tree.bytes(i), s.bytes) << where;
    EXPECT_EQ(tree.diskBytes(i), s.disk) << where;
    EXPECT_EQ(tree.fileCount(i), s.files) << where;
    EXPECT_EQ(tree.filesBelow(i), s.filesBelow) << where;
    EXPECT_EQ(tree.foldersBelow(i), s.foldersBelow) << where;
    EXPECT_EQ(tree.end(i), i + 1 + s.filesBelow + s.foldersBelow) << where;
  }
}

TEST(FileTree, HoldsWhatTheScanReportedInItsOrder) {
  {  // hard links, unreadable entries, other file systems, empty folders, huge files
    ScanRecord record;
    ScanRecorder r(&record);
    auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
    r.file(top, "plain", stat(1500, 4096, 10));
    r.file(top, "first", stat(3000, 8192, 20, 3));
    auto* sub = r.folderEntered(top, "sub", stat(4096, 4096));
    r.file(sub, "second", stat(3000, 8192, 20, 3));  // the same file again
    r.error(sub, ScanError::entry, "unreadable");
    r.otherFileSystem(sub, "mnt", stat(4096, 4096, 2));
    r.folderNotEntered(sub, "closed");
    auto* empty = r.folderEntered(sub, "empty", stat(4096, 4096));
    r.folderLeft(empty);
    r.error(sub, ScanError::listing, "");
    r.folderLeft(sub);
    r.file(top, "third", stat(3000, 8192, 20, 3));
    EntryStat run = stat(700, 4096);
    run.executable = true;
    r.file(top, "run", run);
    r.file(top, "huge", stat(std::numeric_limits<int64_t>::max(), 0));
    r.file(top, "huge too", stat(std::numeric_limits<int64_t>::max(), 0));  // the sums hold
    r.folderLeft(top);
    expectHoldsTheScan(record, "hand-made scan");
  }
  for (int seed : {1, 2}) {  // generated trees, scanned in every mode
    fixtures::TempDir dir("arbolux-file-tree");
    fixtures::generateTree(dir.path(), 1500, seed);
    for (ScanMode mode : {ScanMode::inStep, ScanMode::parallel}) {
      ScanRecord record;
      ScanRecorder recorder(&record);
      ASSERT_TRUE(scanDirectory(dir.path(), recorder, mode));
      expectHoldsTheScan(record, "generated tree " + std::to_string(seed));
    }
  }
  {
    fixtures::TempDir dir("arbolux-file-tree");
    fixtures::makeMixedTree(dir / "t");
    ScanRecord record;
    ScanRecorder recorder(&record);
    ASSERT_TRUE(scanDirectory(dir / "t", recorder, ScanMode::parallel));
    expectHoldsTheScan(record, "mixed tree");
  }
}

// Bytes and disk bytes beside the kilobytes: a file of several names takes
// its space at the first one only (the same number on another device is
// another file, a file of one name is never the same); folders sum their files.
TEST(FileTree, BytesDiskBytesAndHardLinksCountedOnce) {
  ScanRecord record;
  ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
  r.file(top, "plain", stat(1500, 4096, 10));
  r.file(top, "first", stat(3000, 8192, 20, 3));
  auto* sub = r.folderEntered(top, "sub", stat(4096, 4096));
  r.file(sub, "second", stat(3000, 8192, 20, 3));
  r.file(sub, "elsewhere", stat(3000, 8192, 20, 2, 2));
  r.file(sub, "lonely", stat(700, 4096, 20, 1));
  r.error(sub, ScanError::entry, "unreadable");
  r.otherFileSystem(sub, "mnt", stat(4096, 4096, 2, 1, 3));
  r.folderLeft(sub);
  r.file(top, "third", stat(3000, 8192, 20, 3));
  r.folderLeft(top);
  const FileTree tree = treeOf(record);
  struct Expected {
    const char* name;
    int64_t kilobytes, bytes, diskBytes;
  } expected[] = {
      {"plain", 1, 1500, 4096},     {"first", 2, 3000, 8192},   {"second", 2, 3000, 0},
      {"elsewhere", 2, 3000, 8192}, {"lonely", 0, 700, 4096},   {"unreadable", 0, 0, 0},
      {"third", 2, 3000, 0},        {"mnt", 0, 0, 0},
      {"sub", 4, 6700, 12288},      {"top", 9, 14200, 24576},  // folders: their files only
  };
  for (const Expected& e : expected) {
    const Index i = fixtures::findEntry(tree, e.name);
    ASSERT_NE(i, FileTree::kNone) << e.name;
    EXPECT_EQ(tree.kilobytes(i), e.kilobytes) << e.name;
    EXPECT_EQ(tree.bytes(i), e.bytes) << e.name;
    EXPECT_EQ(tree.diskBytes(i), e.diskBytes) << e.name;
  }
  const Index mnt = fixtures::findEntry(tree, "mnt");
  EXPECT_FALSE(tree.isFile(mnt));
  EXPECT_TRUE(tree.otherFileSystem(mnt));
  EXPECT_FALSE(tree.unreadable(mnt));
  EXPECT_EQ(tree.end(mnt), mnt + 1);
  EXPECT_TRUE(tree.unreadable(fixtures::findEntry(tree, "unreadable")));
  EXPECT_FALSE(tree.otherFileSystem(fixtures::findEntry(tree, "sub")));
}

TEST(FileTree, SumsOfBytesStayAtTheLargestValue) {
  const int64_t most = std::numeric_limits<int64_t>::max();
  ScanRecord record;
  ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", {});
  for (const char* name : {"a", "b"}) {
    auto* folder = r.folderEntered(top, name, {});
    r.file(folder, "x", stat(most - 1, most - 1, 1));
    r.file(folder, "y", stat(most / 2, most / 2, 2));
    r.folderLeft(folder);
  }
  r.folderLeft(top);
  const FileTree tree = treeOf(record);
  for (const char* name : {"top", "a", "b"}) {
    EXPECT_EQ(tree.bytes(fixtures::findEntry(tree, name)), most) << name;
    EXPECT_EQ(tree.diskBytes(fixtures::findEntry(tree, name)), most) << name;
  }
  EXPECT_EQ(fixtures::findSumViolation(tree), "");
}

// On a real file system: a file of real blocks with a name in two folders
// takes its space once, at the name the walk meets first, in every mode.
TEST(FileTree, AHardLinkedFileTakesItsSpaceOnceInEveryMode) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeDir(top + "/one");
  fixtures::makeDir(top + "/two");
  {
    const std::string data(20000, 'x');
    FILE* file = std::fopen((top + "/one/data").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
  }
  ASSERT_EQ(link((top + "/one/data").c_str(), (top + "/two/data").c_str()), 0);
  fixtures::makeFile(top + "/sparse", int64_t{1} << 30);
  for (ScanMode mode : {ScanMode::inStep, ScanMode::pipelined, ScanMode::parallel}) {
    FileTreeBuilder builder;
    ASSERT_TRUE(scanDirectory(top, builder, mode));
    const FileTree tree = builder.finish();
    const Index one = fixtures::findEntry(tree, "one"), two = fixtures::findEntry(tree, "two");
    ASSERT_NE(one, FileTree::kNone);
    ASSERT_NE(two, FileTree::kNone);
    const Index first = (one < two ? one : two) + 1, second = (one < two ? two : one) + 1;
    ASSERT_EQ(tree.name(first), "data");
    ASSERT_EQ(tree.name(second), "data");
    EXPECT_EQ(tree.bytes(first), 20000);
    EXPECT_EQ(tree.bytes(second), 20000);
    EXPECT_GE(tree.diskBytes(first), 20000);  // met first
    EXPECT_EQ(tree.diskBytes(second), 0);
    const Index sparse = fixtures::findEntry(tree, "sparse");
    EXPECT_EQ(tree.bytes(0), 40000 + (int64_t{1} << 30));
    EXPECT_EQ(tree.diskBytes(0), tree.diskBytes(first) + tree.diskBytes(sparse));
    EXPECT_LT(tree.diskBytes(sparse), 1 << 20);
  }
}

TEST(FileTree, AHardLinkedFileKeepsItsIdentityUnderEachName) {
  ScanRecord record;
  ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "top", stat(4096, 4096));
  r.file(top, "a", stat(10, 4096, 7, 2));
  r.file(top, "single", stat(10, 4096, 8));
  r.file(top, "b", stat(10, 4096, 7, 2));
  r.folderLeft(top);
  const FileTree tree = treeOf(record);
  ASSERT_EQ(tree.size(), 4u);
  FileTree::Identity identity;
  // Files reversed: b, single, a.
  ASSERT_TRUE(tree.identity(1, &identity));
  EXPECT_EQ(identity.ino, 7u);
  EXPECT_FALSE(tree.identity(2, &identity));
  ASSERT_TRUE(tree.identity(3, &identity));
  EXPECT_EQ(identity.ino, 7u);
  EXPECT_EQ(tree.diskBytes(3), 4096) << "a, met first, takes the space";
  EXPECT_EQ(tree.diskBytes(1), 0);
}

TEST(FileTree, NamesKeepEveryByte) {
  const std::string names[] = {
      "", "a", std::string("nul\0inside", 10), std::string(300, 'x'),
      std::string(70000, 'y'),  // longer than a chunk of the names' arena
      "\xE6\x97\xA5\xFF",
  };
  FileTreeBuilder builder;
  auto* top = builder.folderEntered(nullptr, "top", {});
  for (const std::string& name : names) builder.folderLeft(builder.folderEntered(top, name, {}));
  builder.folderLeft(top);
  const FileTree tree = builder.finish();
  ASSERT_EQ(tree.size(), 1 + std::size(names));
  for (size_t k = 0; k < std::size(names); ++k)
    EXPECT_EQ(tree.name(static_cast<Index>(1 + k)), names[k]) << k;
}

}  // namespace
}  // namespace arbolux
