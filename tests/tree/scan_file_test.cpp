// Scan files read as scans: what each member means, names as bytes, hard
// links, entries left out or on other file systems, unreadable ones, what
// makes a path a scan file, and malformed files, which fail with the byte
// offset of the fault and never crash; the writer's own form read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "tests/support/fixtures.h"
#include "tests/tree/call_log_sink.h"
#include "tests/tree/recording_sink.h"
#include "tree/scan_file_reader.h"
#include "tree/scan_file_writer.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using fixtures::describe;
using fixtures::Recorded;
using fixtures::RecordingSink;
using fixtures::TempDir;

const std::string kHead = "[1,2,{\"progname\":\"test\",\"timestamp\":1},\n";

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Read {
  bool ok = false;
  std::vector<std::string> logs;
  RecordingSink sink;
};

// The file's text read as a scan of a file that holds it.
void readText(const std::string& text, Read* read, const arbolux::ScanOptions& options = {}) {
  TempDir tmp;
  const std::string path = tmp / "scan.json";
  writeText(path, text);
  arbolux::setLogSink([&](const std::string& m) { read->logs.push_back(m); });
  read->ok = arbolux::scanDirectory(path, read->sink, arbolux::ScanMode::parallel, options);
  arbolux::setLogSink({});
}

const Recorded* find(const RecordingSink& sink, const std::string& name) {
  for (const Recorded& node : sink.nodes)
    if (node.name == name) return &node;
  return nullptr;
}

TEST(ScanFile, MembersMeanWhatAScanReports) {
  Read read;
  readText(kHead +
               "[{\"name\":\"/some/where/top\",\"asize\":4096,\"dev\":7},\n"
               "{\"name\":\"plain\",\"asize\":5000,\"dsize\":8192,\"ino\":11},\n"
               "{\"name\":\"empty\"},\n"
               "{\"name\":\"locked\",\"read_error\":true},\n"
               "{\"name\":\"caf\\u00e9\\t\\\"q\\\\\"},\n"
               "{\"name\":\"raw\xE9\xFF\",\"asize\":1},\n"
               "{\"name\":\"extra\",\"asize\":3,\"mtime\":5,\"mode\":[1,{\"a\":[]}],\"notreg\":true},\n"
               "[{\"name\":\"sub\",\"asize\":999999},\n"
               " {\"name\":\"link1\",\"asize\":100,\"dsize\":4096,\"ino\":5,\"hlnkc\":true,\"nlink\":3},\n"
               " [{\"name\":\"other\",\"dev\":9},\n"
               "  {\"name\":\"link2\",\"asize\":100,\"dsize\":4096,\"ino\":5,\"hlnkc\":true}]],\n"
               "[{\"name\":\"unread\",\"read_error\":true}],\n"
               "[{\"name\":\"broken\",\"read_error\":true},{\"name\":\"kept\",\"asize\":2}],\n"
               "[{\"name\":\"mnt\",\"dev\":3,\"excluded\":\"othfs\"}],\n"
               "[{\"name\":\"proc\",\"excluded\":\"kernfs\"}],\n"
               "{\"name\":\"elsewhere\",\"excluded\":\"otherfs\"},\n"
               "[{\"name\":\"skipped\",\"excluded\":\"pattern\"},{\"name\":\"inside\"}],\n"
               "{\"name\":\"gone\",\"excluded\":\"pattern\"}\n"
               "]]\n",
           &read);
  EXPECT_TRUE(read.ok);
  // One read error message each for the unreadable entry, the unreadable
  // folder and the folder whose listing broke off.
  EXPECT_EQ(read.logs.size(), 3u);
  EXPECT_EQ(describe(*read.sink.top()),
            "top{broken?{kept:2},caf\xC3\xA9\t\"q\\:0,elsewhere!{},empty:0,extra:3,locked?:0,"
            "mnt!{},plain:5000,proc!{},raw\xE9\xFF:1,sub{link1:100,other{link2:100}},unread?{}}");
  // Listing order is file order; a folder's own size counts for nothing.
  const std::vector<std::string> order = read.sink.order();
  EXPECT_EQ(order.front(), "top/");
  EXPECT_EQ(order[1], "plain");
  EXPECT_EQ(read.sink.top()->bytes, 0);
  const Recorded* plain = find(read.sink, "plain");
  EXPECT_EQ(plain->stat.diskBytes, 8192);
  EXPECT_EQ(plain->stat.ino, 11u);
  EXPECT_EQ(plain->stat.dev, 7u);  // the nearest folder's
  EXPECT_EQ(plain->stat.nlink, 1u);
  const Recorded* link1 = find(read.sink, "link1");
  const Recorded* link2 = find(read.sink, "link2");
  EXPECT_EQ(link1->stat.nlink, 3u);
  EXPECT_EQ(link1->stat.dev, 7u);
  EXPECT_EQ(link2->stat.nlink, 2u);  // "hlnkc" without "nlink"
  EXPECT_EQ(link2->stat.dev, 9u);
  EXPECT_EQ(find(read.sink, "mnt")->stat.dev, 3u);
}

TEST(ScanFile, TheTopFolderAndTheScansResult) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::string tree;
  } cases[] = {
      {"named by the last component", kHead + "[{\"name\":\"/a/b/\"}]]", true, "b{}"},
      {"the root of the file system", kHead + "[{\"name\":\"/\"}]]", true, "/{}"},
      {"a relative name", kHead + "[{\"name\":\"here\"},{\"name\":\"f\",\"asize\":1}]]", true,
       "here{f:1}"},
      {"never left out", kHead + "[{\"name\":\"x\",\"excluded\":\"pattern\"}]]", true, "x{}"},
      {"unreadable", kHead + "[{\"name\":\"x\",\"read_error\":true}]]", false, "x?{}"},
      {"broken off", kHead + "[{\"name\":\"x\",\"read_error\":true},{\"name\":\"f\"}]]", false,
       "x?{f:0}"},
      {"other values in the metadata", "[1,0,{\"a\":[1,2,{\"b\":null}]},[{\"name\":\"m\"}]]", true,
       "m{}"},
  };
  for (const Case& c : cases) {
    Read read;
    readText(c.text, &read);
    EXPECT_EQ(read.ok, c.ok) << c.what;
    EXPECT_EQ(read.sink.top() ? describe(*read.sink.top()) : "none", c.tree) << c.what;
  }
}

TEST(ScanFile, ExclusionPatternsApplyToTheNames) {
  Read read;
  arbolux::ScanOptions options;
  options.excludes = {"*.o", "build"};
  readText(kHead +
               "[{\"name\":\"/x/top.o\"},{\"name\":\"a.o\"},{\"name\":\"a.c\"},"
               "[{\"name\":\"build\"},{\"name\":\"z\"}],[{\"name\":\"src\"},{\"name\":\"b.o\"}]]]",
           &read, options);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(describe(*read.sink.top()), "top.o{a.c:0,src{}}");
}

// What makes a path a scan file; anything else is scanned as a folder (and
// a file that is not one fails as such, quietly).
TEST(ScanFile, AScanFileIsARegularFileBeginningWithABracket) {
  TempDir tmp;
  const std::pair<std::string, bool> cases[] = {
      {"[1,2,{},[{\"name\":\"x\"}]]", true},
      {" \n\t\r[1,2,{},[{\"name\":\"x\"}]]", true},
      {"{\"format\":\"arbolux-tree\"}", false},
      {"", false},
      {"   ", false},
      {"x[", false},
  };
  for (const auto& [text, isScanFile] : cases) {
    const std::string path = tmp / "file";
    writeText(path, text);
    EXPECT_EQ(arbolux::isScanFile(path), isScanFile) << "'" << text << "'";
    RecordingSink sink;
    EXPECT_EQ(arbolux::scanDirectory(path, sink), isScanFile) << "'" << text << "'";
  }
  fixtures::makeDir(tmp / "[folder");
  EXPECT_FALSE(arbolux::isScanFile(tmp / "[folder"));
  EXPECT_FALSE(arbolux::isScanFile(tmp / "missing"));
}

// Every fault stops the reading at its byte, says where, and fails the scan.
TEST(ScanFile, MalformedFilesFailWithTheOffsetOfTheFault) {
  const std::string root = "[{\"name\":\"r\"}";
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"[1,2,{},", "at byte 8"},                      // ends too soon
      {"[1,2,{}," + root + ",{\"name\":\"a\"", "after an object member. at byte 33"},
      {"[2,2,{}," + root + "]]", "major version is not 1 at byte 1"},
      {"[\"1\",2,{}," + root + "]]", "major version is not 1"},
      {"[1,\"x\",{}," + root + "]]", "minor version is not a number"},
      {"[1,2,[]," + root + "]]", "metadata is not an object"},
      {"[1,2,{},{}]", "fourth element is not a folder's array"},
      {"[1,2,{}]", "holds no folder"},
      {"[1,2,{}," + root + "],[]]", "more than one folder"},
      {"[1,2,{},[]]", "array is empty"},
      {"[1,2,{},[[{\"name\":\"r\"}]]]", "does not begin with its info object"},
      {"[1,2,{},[{\"name\":\"r\"},5]]", "holds only folders"},
      {"[1,2,{},[{\"name\":\"r\"},{\"asize\":1}]]", "has no \"name\""},
      {"[1,2,{},[{\"name\":5}]]", "\"name\" has a value of the wrong kind"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\",\"asize\":\"5\"}]]", "\"asize\" is not a whole"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\",\"asize\":-5}]]", "\"asize\" is not a whole"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\",\"dsize\":1.5}]]", "\"dsize\" is not a whole"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\",\"ino\":[]}]]", "\"ino\" holds an array"},
      {"[1,2,{},[{\"name\":\"r\",\"read_error\":1}]]", "\"read_error\" has a value"},
      {"[1,2,{}," + root + "]] x", "The document root must not be followed by other values"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\tb\"}]]", "at byte 32"},  // a raw control character
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"\\ud800\"}]]", "surrogate"},
      {"[1,2,{},[{\"name\":\"r\"} {\"name\":\"a\"}]]", "Missing a comma"},
  };
  for (const Case& c : cases) {
    Read read;
    readText(c.text, &read);
    EXPECT_FALSE(read.ok) << c.text;
    ASSERT_EQ(read.logs.size(), 1u) << c.text;
    EXPECT_NE(read.logs[0].find("is malformed: "), std::string::npos) << read.logs[0];
    EXPECT_NE(read.logs[0].find(c.says), std::string::npos) << read.logs[0];
    EXPECT_NE(read.logs[0].find(" at byte "), std::string::npos) << read.logs[0];
  }
}

// Nesting costs the reader no stack: a chain of 200,000 folders reads, as
// does a file whose arrays nest that deep in a member nobody reads.
TEST(ScanFile, DeepNestingIsReadWithoutRecursion) {
  const int depth = 200000;
  std::string chain = "[1,2,{},";
  for (int i = 0; i < depth; ++i) chain += "[{\"name\":\"d\"},";
  chain += "{\"name\":\"leaf\",\"asize\":7}";
  chain.append(depth, ']');
  chain += "]";
  Read read;
  readText(chain, &read);
  EXPECT_TRUE(read.ok);
  ASSERT_EQ(read.sink.nodes.size(), static_cast<size_t>(depth) + 1);
  EXPECT_EQ(read.sink.nodes.back().depth, depth);
  std::string skipped = "[1,2,{},[{\"name\":\"r\",\"x\":" + std::string(depth, '[') +
                        std::string(depth, ']') + "}]]";
  Read other;
  readText(skipped, &other);
  EXPECT_TRUE(other.ok);
  EXPECT_EQ(describe(*other.sink.top()), "r{}");
}

// The writer's form, and that reading it gives back what was written: the
// same calls, with the same messages logged among them (folders' own link
// counts are not written, so here they are 1).
TEST(ScanFile, TheWritersFormReadsBackAsWritten) {
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  auto* top = recorder.folderEntered(nullptr, "top", {4096, 4096, 1, 2, 1, false});
  recorder.file(top, "a\"b\\c\x01\x7F\xE9", {10, 4096, 1, 5, 1, false});
  recorder.file(top, "hard", {20, 8192, 1, 6, 2, false});
  recorder.error(top, arbolux::ScanError::entry, "bad");
  auto* sub = recorder.folderEntered(top, "sub", {4096, 0, 4, 7, 1, true});
  recorder.file(sub, "x", {1, 512, 4, 8, 1, false});
  recorder.error(sub, arbolux::ScanError::listing, {});
  recorder.folderLeft(sub);
  recorder.folderNotEntered(top, "locked");
  recorder.otherFileSystem(top, "mnt", {0, 0, 9, 1, 1, false});
  recorder.folderLeft(top);

  std::ostringstream out;
  arbolux::ScanFileWriter writer(out, "1.2.3", 1234, "/home/");
  arbolux::ScanPlayer(writer).play(record);
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(out.str(),
            "[1,2,{\"progname\":\"arbolux\",\"progver\":\"1.2.3\",\"timestamp\":1234},\n"
            "[{\"name\":\"/home/top\",\"asize\":4096,\"dsize\":4096,\"dev\":1,\"ino\":2},\n"
            "{\"name\":\"a\\\"b\\\\c\\u0001\\u007f\xE9\",\"asize\":10,\"dsize\":4096,\"ino\":5},\n"
            "{\"name\":\"hard\",\"asize\":20,\"dsize\":8192,\"ino\":6,\"hlnkc\":true,\"nlink\":2},\n"
            "{\"name\":\"bad\",\"read_error\":true},\n"
            "[{\"name\":\"sub\",\"asize\":4096,\"dsize\":0,\"dev\":4,\"ino\":7,\"read_error\":true},\n"
            "{\"name\":\"x\",\"asize\":1,\"dsize\":512,\"ino\":8}],\n"
            "[{\"name\":\"locked\",\"read_error\":true}],\n"
            "[{\"name\":\"mnt\",\"asize\":0,\"dsize\":0,\"dev\":9,\"ino\":1,\"excluded\":\"otherfs\"}]]]\n");

  TempDir tmp;
  writeText(tmp / "scan.json", out.str());
  const std::string played = fixtures::CallLogSink().play(record);
  EXPECT_EQ(played.substr(0, 3), "ok\n");
  EXPECT_EQ(fixtures::CallLogSink().scan(tmp / "scan.json", arbolux::ScanMode::inStep), played);
}

}  // namespace
