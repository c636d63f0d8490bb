// The JSON export: its exact form, names, numbers, depth, unreadable nodes,
// and the program's --export switch (which also shows the colours are the
// same in every run).
#include "app/export_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "base/escape.h"
#include "beamtree/build_colours.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"
#include "tests/support/unprivileged.h"
#include "tree/file_tree_builder.h"

namespace {

using arbolux::FileTree;

// The tree with its layout and beam columns, all at their start values
// (nothing laid out or built).
FileTree withColumns(FileTree tree) {
  tree.makeLayoutColumns();
  tree.makeBeamColumns();
  return tree;
}

std::string json(const FileTree& tree) {
  std::ostringstream out;
  arbolux::writeTreeJson(out, tree);
  return out.str();
}

// An empty folder of that name alone, its fields all at their start values.
FileTree folderTree(const std::string& name) {
  return withColumns(fixtures::fileTreeOf(fixtures::folder(name, {})));
}

// The JSON of a root whose name is name and whose fields are all at their start values.
std::string nameJson(const std::string& name) {
  std::string text = json(folderTree(name));
  const std::string head = "{\"format\":\"arbolux-tree\",\"version\":1,\"root\":{\"name\":";
  EXPECT_EQ(text.compare(0, head.size(), head), 0);
  return text.substr(head.size(), text.find(",\"isFile\"") - head.size());
}

struct Output {
  int status = -1;
  std::string out;
};

Output run(const std::string& command) {
  Output result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The fields the layout and the build fill are written from their columns;
// the placement (position, turn), whether the beam is drawn, its mesh, box
// and colour follow from them as the build makes them.
TEST(Export, WritesEveryFieldInItsOrder) {
  FileTree tree =
      withColumns(fixtures::fileTreeOf(fixtures::folder("top", {fixtures::file("f", 3)})));
  tree.slotRect(0) = {-10, 10, -5, 5};
  tree.beamRect(0) = {-9.5f, 9.5f, -1.75f, 1.75f};
  tree.beamShift(0) = 9.5f;
  tree.beamRadius(0) = 1.75f;
  tree.beamLength(0) = 2.0f;
  tree.beamColour(0) = arbolux::folderBeamColour();
  tree.beamRect(1) = {-9.5f, -3.5f, -0.5f, 0.5f};
  tree.setTurned(1, true);
  tree.beamRadius(1) = 0.5f;
  tree.beamLength(1) = 1.0f / 3.0f;
  tree.beamColour(1) = {arbolux::BeamColour::Kind::file, 0.25f, 0.5f};
  EXPECT_EQ(json(tree),
            "{\"format\":\"arbolux-tree\",\"version\":1,\"root\":"
            "{\"name\":\"top\",\"isFile\":false,\"size\":3,\"leafSize\":3,\"fileCount\":1,"
            "\"slotRect\":[-10,10,-5,5],\"beamRect\":[-9.5,9.5,-1.75,1.75],\"beamShift\":9.5,"
            "\"turnFlag\":false,\"beamRadius\":1.75,\"beamLength\":2,\"position\":[0,0,9.5],"
            "\"rotation\":[0,0,0],\"visible\":false,\"meshReady\":true,"
            "\"diffuse\":[0.68900001,0.68900001,0.68900001,1],\"localBoxMin\":[-1.75,-1.75,-1],"
            "\"localBoxMax\":[1.75,1.75,1],\"children\":["
            "{\"name\":\"f\",\"isFile\":true,\"size\":3,\"leafSize\":3,\"fileCount\":0,"
            "\"slotRect\":[0,0,0,0],\"beamRect\":[-9.5,-3.5,-0.5,0.5],\"beamShift\":0,"
            "\"turnFlag\":true,\"beamRadius\":0.5,\"beamLength\":0.333333343,"
            "\"position\":[0,0,-16],\"rotation\":[0,0,0],\"visible\":true,\"meshReady\":true,"
            "\"diffuse\":[0.25,0.5,0,1],\"localBoxMin\":[-0.5,-0.5,-0.166666672],"
            "\"localBoxMax\":[0.5,0.5,0.166666672],\"children\":[]}]}}\n");
}

TEST(Export, NamesAreJsonStringsOfTheirBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.txt", "\"plain.txt\""},
      {"quote\"back\\slash", "\"quote\\\"back\\\\slash\""},
      {"tab\tnew\nline\x01\x7F", "\"tab\\u0009new\\u000aline\\u0001\\u007f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB3", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB3\""},
      {"latin1 caf\xE9", "\"latin1 caf\\u00e9\""},
      {"overlong \xC0\xAF", "\"overlong \\u00c0\\u00af\""},
      {"surrogate \xED\xA0\x80", "\"surrogate \\u00ed\\u00a0\\u0080\""},
      {"beyond \xF4\x90\x80\x80", "\"beyond \\u00f4\\u0090\\u0080\\u0080\""},
      {"cut \xE2\x82", "\"cut \\u00e2\\u0082\""},
      {"lone \x80 \xBF", "\"lone \\u0080 \\u00bf\""},
      {"/", "\"/\""},
      {"", "\"\""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(nameJson(name), expected) << name;
}

TEST(Export, FloatsRoundTripAndNonFiniteBecomeNull) {
  const float values[] = {0.1f, 1.0f / 3.0f, -9.92857f, 1e-38f, 1e-45f, 3.4e38f, 16777217.0f,
                          -1.57075f, 0.689f};
  for (float value : values) {
    FileTree tree = folderTree("f");
    tree.beamShift(0) = value;
    std::string text = json(tree);
    size_t at = text.find("\"beamShift\":") + 12;
    float back = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text.substr(at, 20);
  }
  FileTree tree = folderTree("f");
  tree.beamShift(0) = std::numeric_limits<float>::quiet_NaN();
  tree.beamRadius(0) = std::numeric_limits<float>::infinity();
  tree.beamLength(0) = -std::numeric_limits<float>::infinity();
  std::string text = json(tree);
  EXPECT_NE(text.find("\"beamShift\":null,"), std::string::npos);
  EXPECT_NE(text.find("\"beamRadius\":null,\"beamLength\":null,"), std::string::npos);
}

TEST(Export, TenThousandDeepTree) {
  arbolux::FileTreeBuilder builder;
  std::vector<arbolux::ScanSink::Folder> open{builder.folderEntered(nullptr, "d", {})};
  for (int i = 0; i < 10000; ++i) open.push_back(builder.folderEntered(open.back(), "d", {}));
  for (auto it = open.rbegin(); it != open.rend(); ++it) builder.folderLeft(*it);
  std::string text = json(withColumns(builder.finish()));
  size_t nodes = 0;
  for (size_t at = 0; (at = text.find("{\"name\":", at)) != std::string::npos; ++at) ++nodes;
  EXPECT_EQ(nodes, 10001u);
  std::string tail;
  for (int i = 0; i < 10001; ++i) tail += "]}";
  EXPECT_EQ(text.substr(text.size() - tail.size() - 2), tail + "}\n");
}

// An unreadable node ends with "unreadable":true after its children; no
// other node has the member.
TEST(Export, UnreadableNodesAreMarkedAfterTheirChildren) {
  // top: f, whose status could not be read; d (g), whose listing broke off; e.
  arbolux::FileTreeBuilder builder;
  const auto top = builder.folderEntered(nullptr, "top", {});
  builder.error(top, arbolux::ScanError::entry, "f");
  const auto d = builder.folderEntered(top, "d", {});
  builder.file(d, "g", arbolux::EntryStat{1024});
  builder.error(d, arbolux::ScanError::listing, "");
  builder.folderLeft(d);
  builder.folderLeft(builder.folderEntered(top, "e", {}));
  builder.folderLeft(top);
  const std::string text = json(withColumns(builder.finish()));
  auto tail = [&](const std::string& name) {  // from the node's children on
    size_t at = text.find("{\"name\":\"" + name + "\"");
    return at == std::string::npos ? "" : text.substr(text.find("\"children\"", at));
  };
  EXPECT_EQ(tail("f").substr(0, 33), "\"children\":[],\"unreadable\":true},");
  EXPECT_EQ(tail("g").substr(0, 35), "\"children\":[]}],\"unreadable\":true},");  // d's mark
  EXPECT_EQ(tail("e"), "\"children\":[]}]}}\n");
  size_t marks = 0;
  for (size_t at = 0; (at = text.find("unreadable", at)) != std::string::npos; ++at) ++marks;
  EXPECT_EQ(marks, 2u);
}

// As an unprivileged user: folder a holds twenty readable folders and a
// locked one. All twenty are exported with their files, the locked one is
// there, empty and marked, and the load succeeds.
TEST(Export, ProgramKeepsALockedFolderMarkedAndItsSiblings) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeDir(top + "/a");
  for (int i = 0; i < 20; ++i) {
    const std::string folder = top + "/a/r" + std::to_string(i);
    fixtures::makeDir(folder);
    fixtures::makeFile(folder + "/f", 2048);
  }
  fixtures::makeDir(top + "/a/locked");
  fixtures::makeFile(top + "/a/locked/x", 4096);
  chmod((top + "/a/locked").c_str(), 0);
  const Output output = [&] {
    Output result;
    result.out = fixtures::runUnprivileged([&] {
      Output inner = run(std::string(ARBOLUX_BINARY) + " --export - '" + top + "' 2>&1");
      return std::to_string(inner.status) + "\n" + inner.out;
    });
    result.status = std::atoi(result.out.c_str());
    result.out.erase(0, result.out.find('\n') + 1);
    return result;
  }();
  chmod((top + "/a/locked").c_str(), 0755);
  ASSERT_EQ(output.status, 0) << output.out;
  for (int i = 0; i < 20; ++i) {
    const std::string head = "{\"name\":\"r" + std::to_string(i) + "\",\"isFile\":false,\"size\":2,";
    EXPECT_NE(output.out.find(head), std::string::npos) << head;
  }
  const size_t locked = output.out.find("{\"name\":\"locked\",\"isFile\":false,\"size\":0,");
  ASSERT_NE(locked, std::string::npos);
  const size_t children = output.out.find("\"children\":", locked);
  EXPECT_EQ(output.out.substr(children, 32), "\"children\":[],\"unreadable\":true}");
  EXPECT_EQ(output.out.find("\"unreadable\":true", children + 1),
            output.out.rfind("\"unreadable\":true"));  // the only mark
  EXPECT_NE(output.out.find("{\"name\":\"a\",\"isFile\":false,\"size\":40,\"leafSize\":0,"
                            "\"fileCount\":0,"),
            std::string::npos);
}

// A scan file that cannot be loaded: both exports fail with status 1 and
// say why on standard error, as the failure box does: the parser's text and
// byte, or the system's reason; the path's controls escaped. Any white
// space before the bracket is read.
TEST(Export, ProgramTellsWhyABadScanFileFailed) {
  fixtures::TempDir tmp;
  chmod(tmp.path().c_str(), 0755);  // for the unprivileged run
  const std::string heading = "Error while reading directory!\n\n";
  const std::string malformed =
      "\n\nIt is not a scan file as ncdu -o, gdu -o or arbolux --export-scan write it. Please "
      "choose another scan file, or a folder.\n";
  struct Case {
    const char* what;
    std::string name, text;
    unsigned mode;
    int status;
    std::string err;  // PATH for the file's path, escaped
  } cases[] = {
      {"malformed, controls in the path", "bad\x1b[31m\nname.json", "[1,2,{},", 0644, 1,
       "The scan file PATH is malformed: Invalid value. at byte 8\n" + heading +
           "PATH\nmalformed scan file: Invalid value. at byte 8" + malformed},
      {"a name no file system allows", "slash.json",
       "[1,2,{},[{\"name\":\"/r\"},{\"name\":\"a/b\"}]]", 0644, 1,
       "The scan file PATH is malformed: \"name\" holds a slash at byte 36\n" + heading +
           "PATH\nmalformed scan file: \"name\" holds a slash at byte 36" + malformed},
      {"unreadable", "locked.json", "[1,2,{},[{\"name\":\"/r\"}]]", 0, 1,
       heading + "PATH\nPermission denied\n\nYou may not read this file. Please choose one you "
                 "have permission to read.\n"},
      {"white space before the bracket", "spaced.json",
       std::string(300, ' ') + "[1,2,{},[{\"name\":\"/r\"}]]", 0644, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string path = tmp / c.name;
    std::ofstream(path, std::ios::binary) << c.text;
    chmod(path.c_str(), c.mode);
    std::string expected = c.err;
    for (size_t at; (at = expected.find("PATH")) != std::string::npos;)
      expected.replace(at, 4, tmp.path() + "/" + arbolux::escapeControls(c.name));
    std::string quoted = "'" + path + "'";
    for (const char* exportSwitch : {"--export", "--export-scan"}) {
      const std::string command = std::string(ARBOLUX_BINARY) + " " + exportSwitch + " - " +
                                  quoted + " 2>&1 >/dev/null";
      const std::string got = fixtures::runUnprivileged([&] {
        const Output output = run(command);
        return std::to_string(output.status) + "\n" + output.out;
      });
      EXPECT_EQ(got, std::to_string(c.status) + "\n" + expected) << c.what << ", " << exportSwitch;
    }
    unlink(path.c_str());
  }
}

// A fresh process starts the colour sequence anew: two exports of the same
// folder are identical, and the first file drawn gets the sequence's first
// two values (41, then 18467: green, then red).
TEST(Export, ProgramExportsTheSameTreeEveryRun) {
  fixtures::TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeFile(top + "/only", 4096);
  fixtures::makeDir(top + "/sub");
  fixtures::makeFile(top + "/sub/inner", 8192);
  const std::string command = std::string(ARBOLUX_BINARY) + " --export - '" + top + "' 2>&1";
  Output first = run(command), second = run(command);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  auto format = [](float v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + 32, v, std::chars_format::general, 9).ptr);
  };
  const std::string colour = "\"diffuse\":[" + format(0.2f + 0.6f * (18467.0f / 32767.0f)) + "," +
                             format(0.2f + 0.6f * (41.0f / 32767.0f)) + ",0,1]";
  size_t onlyAt = first.out.find("{\"name\":\"only\"");
  ASSERT_NE(onlyAt, std::string::npos);
  EXPECT_EQ(first.out.find("\"diffuse\":[", onlyAt), first.out.find(colour, onlyAt)) << colour;

  // Into a file; and a failed load: the message on stderr, status 1.
  Output toFile = run(std::string(ARBOLUX_BINARY) + " --export '" + tmp.path() + "/tree.json' '" +
                      top + "'");
  EXPECT_EQ(toFile.status, 0);
  std::ifstream written(tmp / "tree.json");
  std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, first.out);
  Output failed = run(std::string(ARBOLUX_BINARY) + " --export - '" + tmp.path() + "/missing' 2>&1");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "Error while reading directory!\n\n" + tmp.path() +
                            "/missing\nNo such file or directory\n\n"
                            "The folder does not exist. Please choose one that does.\n");
}

// --enter: the folder gone into is exported as a load of it alone exports
// it, but for the colours, which its beams keep from the load of the whole.
TEST(Export, ProgramExportsTheFolderGoneIntoAsALoadOfIt) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeFile(top + "/a", 10 * 1024);
  fixtures::makeDir(top + "/sub");
  fixtures::makeFile(top + "/sub/b", 4096);
  fixtures::makeFile(top + "/sub/c", 20 * 1024);
  fixtures::makeDir(top + "/sub/deep");
  fixtures::makeFile(top + "/sub/deep/d", 3000);
  fixtures::makeDir(top + "/sub/deep/deeper");
  fixtures::makeFile(top + "/sub/deep/deeper/e", 7000);
  fixtures::makeDir(top + "/sub/empty");
  fixtures::makeDir(top + "/other");
  fixtures::makeFile(top + "/other/f", 5000);
  auto masked = [](std::string text) {
    for (size_t at = 0; (at = text.find("\"diffuse\":[", at)) != std::string::npos;) {
      at += 11;
      text.erase(at, text.find(']', at) - at);
    }
    return text;
  };
  const std::string program = std::string(ARBOLUX_BINARY);
  struct Case {
    const char* enter;
    const char* alone;
  } cases[] = {{"sub", "sub"}, {"sub/deep", "sub/deep"}, {"./sub/deep/deeper/", "sub/deep/deeper"}};
  for (const Case& c : cases) {
    Output entered = run(program + " --enter '" + c.enter + "' --export - '" + top + "' 2>&1");
    Output alone = run(program + " --export - '" + top + "/" + c.alone + "' 2>&1");
    ASSERT_EQ(entered.status, 0) << c.enter << ": " << entered.out;
    ASSERT_EQ(alone.status, 0) << c.enter << ": " << alone.out;
    EXPECT_EQ(masked(entered.out), masked(alone.out)) << c.enter;
    EXPECT_NE(entered.out, alone.out) << c.enter << ": the colours come from the first build";
  }
  // The loaded folder itself: the export without --enter, byte for byte.
  EXPECT_EQ(run(program + " --enter . --export - '" + top + "'").out,
            run(program + " --export - '" + top + "'").out);
  for (const char* missing : {"nothing", "a", "sub/b"}) {  // no folder of that path
    Output failed = run(program + " --enter '" + missing + "' --export - '" + top + "' 2>&1");
    EXPECT_EQ(failed.status, 1) << missing;
    EXPECT_EQ(failed.out, "arbolux: there is no folder " + std::string(missing) + " in " + top + "\n");
  }
}

// The diffuse colour written for the node of that name (the first of it).
std::string diffuseOf(const std::string& json, const std::string& name) {
  const size_t at = json.find("\"name\":\"" + name + "\"");
  if (at == std::string::npos) return "no " + name;
  const size_t from = json.find("\"diffuse\":[", at);
  return json.substr(from, json.find(']', from) - from);
}

// With --colour-by-type the colours written are those shown: two .jpg files
// share one, a .tar.gz has another; a file with an execute bit has the
// libraries' colour; the folders keep theirs.
TEST(Export, ProgramWritesTheColoursByTypeWhenAskedFor) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeFile(top + "/a.jpg", 10 * 1024);
  fixtures::makeDir(top + "/sub");
  fixtures::makeFile(top + "/sub/b.jpg", 4096);
  fixtures::makeFile(top + "/sub/c.tar.gz", 20 * 1024);
  fixtures::makeFile(top + "/sub/libz.so.1", 3000);
  fixtures::makeFile(top + "/tool", 5000);
  ASSERT_EQ(chmod((top + "/tool").c_str(), 0755), 0);
  const std::string program = std::string(ARBOLUX_BINARY);
  const Output seed = run(program + " --export - '" + top + "'");
  const Output typed = run(program + " --colour-by-type --export - '" + top + "'");
  ASSERT_EQ(seed.status, 0);
  ASSERT_EQ(typed.status, 0);
  EXPECT_NE(diffuseOf(seed.out, "a.jpg"), diffuseOf(seed.out, "b.jpg"));
  EXPECT_EQ(diffuseOf(typed.out, "a.jpg"), diffuseOf(typed.out, "b.jpg"));
  EXPECT_NE(diffuseOf(typed.out, "a.jpg"), diffuseOf(typed.out, "c.tar.gz"));
  EXPECT_EQ(diffuseOf(typed.out, "tool"), diffuseOf(typed.out, "libz.so.1"));
  EXPECT_NE(diffuseOf(typed.out, "tool"), diffuseOf(typed.out, "c.tar.gz"));
  EXPECT_EQ(diffuseOf(typed.out, "sub"), diffuseOf(seed.out, "sub"));
  EXPECT_EQ(run(program + " --colour-by-type --export-scan - '" + top + "' 2>&1").status, 2);
}

}  // namespace
