// Scan files read as scans: what each member means, names as bytes, hard
// links, entries left out or on other file systems, unreadable ones, what
// makes a path a scan file, and malformed files, which fail with the byte
// offset of the fault and never crash; the writer's own form read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/escape.h"
#include "base/log.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"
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
      {"the path normalised first", kHead + "[{\"name\":\"/a/b/.\"}]]", true, "b{}"},
      {"the path normalised, going up", kHead + "[{\"name\":\"/a/b/c/..//\"}]]", true, "b{}"},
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
      {std::string(255, ' ') + "[1,2,{},[{\"name\":\"x\"}]]", true},
      {std::string(256, ' ') + "[1,2,{},[{\"name\":\"x\"}]]", true},
      {std::string(100000, '\t') + "[1,2,{},[{\"name\":\"x\"}]]", true},
      {std::string(100000, ' ') + "x", false},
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

// How a bad scan file fails: the reason the failure gives (its own, or the
// system's text of its error) and, for a malformed one, the message logged
// and written to standard error, which names the file, controls escaped.
struct Outcome {
  bool ok = false;
  std::string reason;  // as the failed load shows it
  int error = 0;
  bool listingBroken = false, scanFile = false;
  std::vector<std::string> logs;
  std::string err;  // standard error
};

Outcome readBad(const std::string& path, const std::string& refuse) {
  Outcome out;
  RecordingSink sink;
  auto refusing = [&](Recorded& node) {
    if (node.name == refuse) throw std::bad_alloc();
  };
  sink.onFile = refusing;
  sink.onFolder = refusing;
  arbolux::ScanFailure failure;
  arbolux::setLogSink([&](const std::string& m) { out.logs.push_back(m); });
  testing::internal::CaptureStderr();
  out.ok = arbolux::scanDirectory(path, sink, arbolux::ScanMode::parallel, {}, &failure);
  out.err = testing::internal::GetCapturedStderr();
  arbolux::setLogSink({});
  out.reason = !failure.reason.empty() ? failure.reason : std::strerror(failure.error);
  out.error = failure.error;
  out.listingBroken = failure.listingBroken;
  out.scanFile = failure.scanFile;
  return out;
}

TEST(ScanFile, BadScanFilesFailWithTheirRealReason) {
  const std::string head = "[1,2,{},[{\"name\":\"r\"}";  // 21 bytes
  const std::string m = "malformed scan file: ";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
    int error = 0;
    std::string name = "scan.json";
    const char* refuse = "";  // an entry the sink refuses, as memory running out would
    unsigned mode = 0644;     // read by an unprivileged user
    bool listingBroken = false;
  } cases[] = {
      // The parser's own faults, with its text and offset.
      {"ends too soon", "[1,2,{},", m + "Invalid value. at byte 8"},
      {"ends in an object", head + ",{\"name\":\"a\"",
       m + "Missing a comma or '}' after an object member. at byte 33"},
      {"no comma", head + " {\"name\":\"a\"}]]",
       m + "Missing a comma or ']' after an array element. at byte 22"},
      {"followed by more", head + "]] x",
       m + "The document root must not be followed by other values. at byte 24"},
      {"a raw control character", head + ",{\"name\":\"a\tb\"}]]",
       m + "Invalid escape character in string. at byte 32"},
      {"a lone surrogate", head + ",{\"name\":\"\\ud800\"}]]",
       m + "The surrogate pair in string is invalid. at byte 31"},
      {"not JSON after the bracket", "[1,2,{},[{name:1}]]",
       m + "Missing a name for object member. at byte 10"},
      // What the reader itself finds wrong, at the byte it found it.
      {"major version", "[2,2,{}," + head.substr(8) + "]]",
       m + "the format's major version is not 1 at byte 1"},
      {"major version a string", "[\"1\",2,{}," + head.substr(8) + "]]",
       m + "the format's major version is not 1 at byte 4"},
      {"minor version", "[1,\"x\",{}," + head.substr(8) + "]]",
       m + "the format's minor version is not a number at byte 6"},
      {"metadata", "[1,2,[]," + head.substr(8) + "]]", m + "the metadata is not an object at byte 5"},
      {"fourth element", "[1,2,{},{}]", m + "the fourth element is not a folder's array at byte 8"},
      {"no folder", "[1,2,{}]", m + "the scan file holds no folder at byte 7"},
      {"two folders", head + "],[]]", m + "the scan file holds more than one folder at byte 23"},
      {"an empty folder array", "[1,2,{},[]]", m + "a folder's array is empty at byte 9"},
      {"no info object", "[1,2,{},[[{\"name\":\"r\"}]]]",
       m + "a folder's array does not begin with its info object at byte 9"},
      {"a number among entries", head + ",5]]",
       m + "a folder's array holds only folders (arrays) and entries (objects) at byte 22"},
      {"no name", head + ",{\"asize\":1}]]", m + "an entry has no \"name\" at byte 32"},
      {"a name of the wrong kind", "[1,2,{},[{\"name\":5}]]",
       m + "\"name\" has a value of the wrong kind at byte 17"},
      {"a size as a string", head + ",{\"name\":\"a\",\"asize\":\"5\"}]]",
       m + "\"asize\" is not a whole number of at least 0 at byte 45"},
      {"a negative size", head + ",{\"name\":\"a\",\"asize\":-5}]]",
       m + "\"asize\" is not a whole number of at least 0 at byte 42"},
      {"a fraction", head + ",{\"name\":\"a\",\"dsize\":1.5}]]",
       m + "\"dsize\" is not a whole number of at least 0 at byte 42"},
      {"an inode as an array", head + ",{\"name\":\"a\",\"ino\":[]}]]",
       m + "\"ino\" holds an array or object at byte 40"},
      {"a flag as a number", "[1,2,{},[{\"name\":\"r\",\"read_error\":1}]]",
       m + "\"read_error\" has a value of the wrong kind at byte 34"},
      // Names below the top folder that no file system allows.
      {"a name with a slash", head + ",{\"name\":\"a/b\"}]]", m + "\"name\" holds a slash at byte 35"},
      {"a folder's name with a slash", head + ",[{\"name\":\"c/\"}]]]",
       m + "\"name\" holds a slash at byte 35"},
      {"a name with a NUL", head + ",{\"name\":\"a\\u0000b\"}]]",
       m + "\"name\" holds a NUL byte at byte 40"},
      {"an empty name", head + ",{\"name\":\"\"}]]", m + "\"name\" is empty at byte 32"},
      {"a name that is .", head + ",[{\"name\":\".\"},{\"name\":\"x\"}]]",
       m + "\"name\" is \".\" at byte 34"},
      {"a name that is ..", head + ",{\"name\":\"..\"}]]", m + "\"name\" is \"..\" at byte 34"},
      {"a bad name left out all the same", head + ",{\"name\":\"..\",\"excluded\":\"pattern\"}]]",
       m + "\"name\" is \"..\" at byte 34"},
      // White space before the bracket, however much, is read (and counted).
      {"300 bytes of white space", std::string(300, ' ') + "[1,2,{}]",
       m + "the scan file holds no folder at byte 307"},
      {"70000 bytes of white space", std::string(70000, '\n') + "[1,2,{}]",
       m + "the scan file holds no folder at byte 70007"},
      // The path itself is escaped where the message reaches a terminal.
      {"controls in the file's path", "[1,2,{},", m + "Invalid value. at byte 8", 0,
       "bad\x1b[31m\nname.json"},
      // Neither malformed nor read: the system's reason, or memory's.
      {"unreadable", head + "]]", "Permission denied", EACCES, "scan.json", "", 0},
      {"memory runs out for the top folder", head + "]]", "out of memory", ENOMEM, "scan.json",
       "r"},
      {"memory runs out in its listing", head + ",{\"name\":\"a\"}]]", "out of memory", ENOMEM,
       "scan.json", "a", 0644, true},
      {"the top folder recorded unreadable", "[1,2,{},[{\"name\":\"r\",\"read_error\":true}]]",
       "the scan file records the folder as unreadable"},
  };
  TempDir tmp;
  chmod(tmp.path().c_str(), 0755);  // for the unprivileged reader
  for (const Case& c : cases) {
    const std::string path = tmp / c.name;
    writeText(path, c.text);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    if (c.mode != 0644) {  // as a user the mode stops
      const std::string outcome = fixtures::runUnprivileged([&] {
        const Outcome child = readBad(path, c.refuse);
        return child.reason + "|" + std::to_string(child.error) + "|" +
               std::to_string(child.scanFile) + "|" + std::to_string(child.logs.size()) + "|" +
               child.err;
      });
      EXPECT_EQ(outcome, c.reason + "|" + std::to_string(c.error) + "|1|0|") << c.what;
      unlink(path.c_str());
      continue;
    }
    const Outcome out = readBad(path, c.refuse);
    EXPECT_FALSE(out.ok) << c.what;
    EXPECT_EQ(out.reason, c.reason) << c.what;
    EXPECT_EQ(out.error, c.error) << c.what;
    EXPECT_EQ(out.listingBroken, c.listingBroken) << c.what;
    EXPECT_TRUE(out.scanFile) << c.what;
    if (c.reason.rfind(m, 0) == 0) {
      const std::string told = "The scan file " + arbolux::escapeControls(path) +
                               " is malformed: " + c.reason.substr(m.size());
      ASSERT_EQ(out.logs.size(), 1u) << c.what;
      EXPECT_EQ(out.logs[0], told) << c.what;
      EXPECT_EQ(out.err, told + "\n") << c.what;
    } else {
      EXPECT_EQ(out.err, "") << c.what;
    }
    unlink(path.c_str());
  }
}

// A file that can be opened but not read: the system's error is the reason.
TEST(ScanFile, AReadThatFailsGivesTheSystemsError) {
  TempDir tmp;
  RecordingSink sink;
  arbolux::ScanFileProblem problem;
  EXPECT_FALSE(arbolux::readScanFile(tmp.path(), sink, {}, &problem));  // a folder
  EXPECT_EQ(problem.error, EISDIR);
  EXPECT_EQ(problem.what, "");
  EXPECT_FALSE(arbolux::readScanFile(tmp / "missing", sink, {}, &problem));
  EXPECT_EQ(problem.error, ENOENT);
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
