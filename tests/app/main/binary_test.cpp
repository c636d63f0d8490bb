// The start-up of the real program: exit codes and messages, and snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/app/main/program_run.h"
#include "tests/support/fixtures.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;
using programs::assetsDir;
using programs::Outcome;
using programs::readAll;

// Width and height from a PNG's header; 0 x 0 when the file is none.
std::pair<int, int> pngSize(const fs::path& path) {
  const std::string data = readAll(path);
  if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&data](size_t at) {
    int value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
  };
  return {be32(16), be32(20)};
}

// A snapshot's pixels, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool read(const fs::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // Pixels of the outermost rows and columns that are not the scene's background.
  int bordersNotBackground() const {
    auto background = [](const uint8_t* p) {
      return std::abs(p[0] - 198) < 12 && std::abs(p[1] - 226) < 12 && std::abs(p[2] - 255) < 12;
    };
    int n = 0;
    for (int x = 0; x < width; ++x) n += !background(at(x, 0)) + !background(at(x, height - 1));
    for (int y = 0; y < height; ++y) n += !background(at(0, y)) + !background(at(width - 1, y));
    return n;
  }
};

class BinaryTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arbolux-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in cwd with the arguments (shell words) after the shell
  // statements of prefix.
  Outcome run(const fs::path& cwd, const std::string& args, const std::string& prefix = "") {
    return programs::run(cwd, args, dir_, prefix);
  }
  void copyAssets(const std::initializer_list<const char*>& names) {
    for (const char* name : names) fs::copy_file(fs::path(assetsDir()) / name, dir_ / name);
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  fs::path dir_;
};

TEST_F(BinaryTest, MissingOrBrokenConfigurationFailsWithCodeOne) {
  Outcome missing = run(dir_, "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("Loading Configuration failed!"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("config.xml"), std::string::npos) << missing.err;

  writeFile("config.xml", "<config><width>800</width>");
  Outcome broken = run(dir_, "--snapshot shot.png");
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("Loading Configuration failed!"), std::string::npos) << broken.err;
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));

  fs::remove(dir_ / "config.xml");
  fs::create_directory(dir_ / "config.xml");
  Outcome directory = run(dir_, "");
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_NE(directory.err.find("Loading Configuration failed!"), std::string::npos);
}

TEST_F(BinaryTest, BadSwitchPrintsTheFaultAndTheUsage) {
  Outcome bogus = run(dir_, "--bogus");
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_NE(bogus.err.substr(0, bogus.err.find('\n')).find("--bogus"), std::string::npos)
      << bogus.err;
  EXPECT_NE(bogus.err.find("usage: arbolux"), std::string::npos) << bogus.err;

  Outcome badValue = run(dir_, "--width wide");
  EXPECT_EQ(badValue.exitCode, 2);

  Outcome help = run(dir_, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: arbolux"), std::string::npos);
}

TEST_F(BinaryTest, WithoutDisplayItSaysSoInOneLine) {
  copyAssets({"config.xml"});
  Outcome r = run(dir_, "", "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
}

// A display no server answers on: SDL would draw offscreen instead, and the
// program would run with no window to be seen.
TEST_F(BinaryTest, ADisplayThatDoesNotAnswerEndsWithStatusOne) {
  copyAssets({"config.xml"});
  Outcome r = run(dir_, "", "unset WAYLAND_DISPLAY SDL_VIDEODRIVER; export DISPLAY=:4999;");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("no window system answers (DISPLAY :4999)"), std::string::npos) << r.err;
}

TEST_F(BinaryTest, BrokenFaderEffectShowsTheCompilerTextAndExitsWith255) {
  copyAssets({"config.xml"});
  writeFile("sceneFader.fx", "technique fade\npass\nvertex\nthis is not GLSL\n"
                             "fragment\nneither is this\nend\n");
  Outcome r = run(dir_, "--snapshot shot.png", "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(r.exitCode, 255);
  const size_t caption = r.err.find(".fx Compilation Error");
  ASSERT_NE(caption, std::string::npos) << r.err;
  EXPECT_GT(r.err.size(), caption + std::string(".fx Compilation Error: ").size() + 10)
      << "the compiler's text follows: " << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

// A FIFO without a writer or a link to a device in place of an asset is
// refused at once with the reason (a time limit turns a wait into a failure).
TEST_F(BinaryTest, AssetsThatAreNoRegularFilesAreRefusedAtOnce) {
  struct Case {
    const char* asset;
    bool fifo;  // else a link to /dev/zero
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"config.xml", true, 1, "Loading Configuration failed!"},
      {"config.xml", false, 1, "Loading Configuration failed!"},
      {"sceneFader.fx", true, 255, ".fx Compilation Error"},
      {"sceneFader.fx", false, 255, ".fx Compilation Error"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.asset) + (c.fifo ? " as a FIFO" : " linked to /dev/zero");
    for (const char* name : {"config.xml", "sceneFader.fx"}) fs::remove(dir_ / name);
    copyAssets({std::string(c.asset) == "config.xml" ? "sceneFader.fx" : "config.xml"});
    if (c.fifo)
      ASSERT_EQ(mkfifo((dir_ / c.asset).c_str(), 0644), 0);
    else
      fs::create_symlink("/dev/zero", dir_ / c.asset);
    Outcome r = run(dir_, "--snapshot shot.png", "unset DISPLAY WAYLAND_DISPLAY;");
    EXPECT_EQ(r.exitCode, c.exitCode) << what << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << what << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png")) << what;
  }
}

TEST_F(BinaryTest, SnapshotFromTheAssetsHasTheWindowsSize) {
  const fs::path shot = dir_ / "shot.png";
  Outcome r = run(assetsDir(), "--frames 60 --snapshot '" + shot.string() + "'",
              "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pngSize(shot), (std::pair<int, int>{1024, 768}));
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "the two panel texts: " << r.out;
}

TEST_F(BinaryTest, WindowSizeComesFromSwitchesOverConfig) {
  copyAssets({"sceneFader.fx"});
  writeFile("config.xml", "<c><width>640</width><height>480</height></c>");
  Outcome configured = run(dir_, "--frames 2 --snapshot a.png");
  ASSERT_EQ(configured.exitCode, 0) << configured.err;
  EXPECT_EQ(pngSize(dir_ / "a.png"), (std::pair<int, int>{640, 480}));

  Outcome switched = run(dir_, "--frames 2 --snapshot b.png --width 320 --height=200");
  ASSERT_EQ(switched.exitCode, 0) << switched.err;
  EXPECT_EQ(pngSize(dir_ / "b.png"), (std::pair<int, int>{320, 200}));

  writeFile("config.xml", "<c><width>640</width><height>0</height></c>");
  Outcome defaulted = run(dir_, "--frames 2 --snapshot c.png");
  ASSERT_EQ(defaulted.exitCode, 0) << defaulted.err;
  EXPECT_EQ(pngSize(dir_ / "c.png"), (std::pair<int, int>{1024, 768}));
}

// A snapshot of a failed load is not written: the run ends with status 1 and
// says on stderr what the failure box says (the window shows the box and
// goes on: the end-to-end test).
TEST_F(BinaryTest, AFailedLoadInASnapshotRunSaysWhy) {
  const fs::path shot = dir_ / "shot.png";
  const fs::path missing = dir_ / "no-such-dir";
  Outcome r = run(assetsDir(), "--snapshot '" + shot.string() + "' '" + missing.string() + "'",
                  "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Vavivedi\nError while reading directory!\n" + missing.string() +
                       "\nNo such file or directory\n"
                       "The folder does not exist. Please choose one that does.\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_EQ(r.err.find("Please choose a smaller directory"), std::string::npos) << r.err;
}

// --load-frames 1 ends the run on the first frame of DIR's load (a tree of
// some size, so that it still runs then): the snapshot is that frame, with
// the progress in the panel, and the printed texts are the progress texts.
// A load that ends before the K-th frame leaves the run as it is without it.
TEST_F(BinaryTest, LoadFramesEndTheRunOnAFrameOfTheLoad) {
  const fs::path tree = dir_ / "tree";
  fs::create_directory(tree);
  fixtures::generateTree(tree.string(), 25000);
  const fs::path shot = dir_ / "shot.png";
  Outcome r = run(assetsDir(), "--load-frames 1 --snapshot '" + shot.string() + "' '" +
                                   tree.string() + "'",
                  "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("Loading " + tree.string() +
                                                 "\n[0-9]+ entries, [0-9]+ folders, [0-9]+ kB\n"
                                                 "[^\n]+\n[0-9]+\\.[0-9] s\n")))
      << r.out;
  Picture picture;
  ASSERT_TRUE(picture.read(shot));
  int red = 0;  // the panel's texts, top left
  for (int y = 20; y < 130; ++y)
    for (int x = 20; x < 400; ++x) red += picture.at(x, y)[0] > 180 && picture.at(x, y)[1] < 90;
  EXPECT_GT(red, 200);

  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  std::ofstream(small / "f", std::ios::binary) << std::string(40 * 1024, 'f');
  const std::string args = "--frames 3 --mouse 512,384 --snapshot '" + shot.string() + "' '" +
                           small.string() + "'";
  const Outcome without = run(assetsDir(), args, "unset DISPLAY WAYLAND_DISPLAY;");
  const std::string withoutPng = readAll(shot);
  const Outcome with =
      run(assetsDir(), "--load-frames 100000 " + args, "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(with.exitCode, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.out.rfind("File f\nSize: 40 kB\nin folder /small/\nPath: ", 0), 0u) << with.out;
  EXPECT_TRUE(readAll(shot) == withoutPng) << "the same last frame";
}

// Offscreen the back buffer has the size asked for: the background reaches
// every edge, with no band of the default size's surface left black.
TEST_F(BinaryTest, ALargeSnapshotIsDrawnToEveryEdge) {
  const fs::path shot = dir_ / "shot.png";
  Outcome r = run(assetsDir(), "--width 1600 --height 1000 --snapshot '" +
                                   shot.string() + "'",
                  "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture picture;
  ASSERT_TRUE(picture.read(shot));
  EXPECT_EQ(picture.width, 1600);
  EXPECT_EQ(picture.height, 1000);
  EXPECT_EQ(picture.bordersNotBackground(), 0);
}

// Sizes from config.xml beyond what the device can make, or negative, are
// brought within bounds, said once on stderr, and the run goes on.
TEST_F(BinaryTest, ConfiguredSizesOutOfBoundsAreFittedAndSaidOnce) {
  copyAssets({"sceneFader.fx"});
  struct Case {
    const char* width;
    const char* height;
    const char* said;  // in the line on stderr
  };
  const Case cases[] = {
      {"99999999999", "200", "the window size 2147483647 x 200 is more than the graphics device"},
      {"-5", "-7", "the window size -5 x -7 has a negative side; using 1024 x 768"},
  };
  for (const Case& c : cases) {
    writeFile("config.xml", std::string("<c><width>") + c.width + "</width><height>" + c.height +
                                "</height></c>");
    fs::remove(dir_ / "shot.png");
    Outcome r = run(dir_, "--frames 2 --snapshot shot.png");
    ASSERT_EQ(r.exitCode, 0) << c.width << ": " << r.err;
    const size_t said = r.err.find(c.said);
    ASSERT_NE(said, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("arbolux: the window size", said + 1), std::string::npos) << r.err;
    // The snapshot has the size the line says it uses.
    const size_t using_ = r.err.find("; using ", said);
    ASSERT_NE(using_, std::string::npos) << r.err;
    std::istringstream used(r.err.substr(using_ + 8));
    int width = 0, height = 0;
    char by = 0;
    used >> width >> by >> height;
    EXPECT_EQ(pngSize(dir_ / "shot.png"), (std::pair<int, int>{width, height})) << r.err;
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 16384);
  }
}

// --enter shows the folder asked for, --fit brings all of it into view: the
// one file of sub lies under the middle of the picture, and its texts, the
// details included, are printed. A path that names no folder ends the run.
TEST_F(BinaryTest, ASnapshotGoesIntoTheFolderAskedFor) {
  const fs::path top = dir_ / "top";
  fs::create_directories(top / "sub");
  std::ofstream(top / "a", std::ios::binary) << std::string(10 * 1024, 'a');
  std::ofstream(top / "sub" / "f", std::ios::binary) << std::string(40 * 1024, 'f');
  const fs::path shot = dir_ / "shot.png";
  Outcome r = run(assetsDir(),
                  "--snapshot '" + shot.string() + "' --mouse 512,384 --enter sub --fit '" +
                      top.string() + "'",
                  "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("On disk: ")),
            "File f\nSize: 40 kB\nin folder /top/sub/\nPath: " + fs::canonical(top).string() +
                "/sub/f\nSize: 40.0 KiB (40,960 bytes)\n");
  EXPECT_NE(r.out.find("\nShare: 100.0 % of its folder, 80.0 % of the whole tree\n"),
            std::string::npos)
      << r.out;

  fs::remove(shot);
  Outcome missing = run(assetsDir(), "--snapshot '" + shot.string() + "' --enter nothing '" +
                                         top.string() + "'",
                        "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("arbolux: there is no folder nothing in " + top.string() + "\n"),
            std::string::npos)
      << missing.err;
  EXPECT_FALSE(fs::exists(shot));
}

// The reliability campaign's repro: a valid tree holding one 10 TiB file
// (beside a folder whose share of it is below the float's precision) is
// exported whole, every number finite and every beam with kilobytes made,
// and its snapshot is drawn, both with status 0 and nothing on stderr.
TEST_F(BinaryTest, ATreeWithATenTiBFileIsExportedAndDrawn) {
  writeFile("t.json",
            "[1,2,{\"progname\":\"t\"},[{\"name\":\"/x/top\"},[{\"name\":\"A\"},"
            "{\"name\":\"a\",\"asize\":300000}],{\"name\":\"big\",\"asize\":10995116277760},"
            "[{\"name\":\"e\"}]]]");
  const fs::path scan = dir_ / "t.json";
  Outcome exported = run(assetsDir(), "--export - '" + scan.string() + "'");
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(exported.out.find("null"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("{\"name\":\"big\",\"isFile\":true,\"size\":10737418240,"),
            std::string::npos)
      << exported.out;
  // Only e, without kilobytes, has no beam.
  size_t notReady = 0;
  for (size_t at = 0; (at = exported.out.find("\"meshReady\":false", at)) != std::string::npos; ++at)
    ++notReady;
  EXPECT_EQ(notReady, 1u) << exported.out;

  const fs::path shot = dir_ / "shot.png";
  Outcome drawn = run(assetsDir(), "--frames 2 --snapshot '" + shot.string() + "' '" +
                                       scan.string() + "'",
                      "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  EXPECT_EQ(drawn.err.find("arbolux:"), std::string::npos) << drawn.err;
  EXPECT_EQ(pngSize(shot), (std::pair<int, int>{1024, 768}));
}

// A snapshot with the finding switches prints the lists of the largest
// items (sorted, with sizes and shares), the legend (its shares adding up to
// 100.0 %) and the search line with its count and size; --select makes the
// texts those of the node chosen.
TEST_F(BinaryTest, ASnapshotPrintsTheListsTheLegendAndTheSearch) {
  const fs::path top = dir_ / "top";
  fs::create_directories(top / "pics");
  fs::create_directories(top / "src");
  const std::pair<const char*, size_t> files[] = {
      {"a.jpg", 40000}, {"pics/b.JPG", 30000}, {"pics/c.tar.gz", 20500}, {"src/m.c", 10240},
      {"src/n.h", 3}};
  for (auto [name, bytes] : files) std::ofstream(top / name, std::ios::binary) << std::string(bytes, 'x');
  const fs::path shot = dir_ / "shot.png";
  Outcome r = run(assetsDir(),
                  "--snapshot '" + shot.string() +
                      "' --colour-by-type --search jpg --select pics/c.tar.gz '" + top.string() + "'",
                  "unset DISPLAY WAYLAND_DISPLAY;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "File c.tar.gz") << r.out;
  const std::string lists =
      "Largest files:\n"
      "  39.1 KiB  39.7 %  top/a.jpg\n"
      "  29.3 KiB  29.8 %  top/pics/b.JPG\n"
      "  20.0 KiB  20.3 %  top/pics/c.tar.gz\n"
      "  10.0 KiB  10.2 %  top/src/m.c\n"
      "  3 bytes  0.0 %  top/src/n.h\n"
      "Largest folders:\n"
      "  49.3 KiB  50.1 %  top/pics\n"
      "  10.0 KiB  10.2 %  top/src\n";
  EXPECT_NE(r.out.find(lists), std::string::npos) << r.out;
  const std::string legend =
      "Colour by type:\n  Archives  20.3 %\n  Images  69.5 %\n  Video  0.0 %\n  Audio  0.0 %\n"
      "  Documents  0.0 %\n  Source code  10.2 %\n  Executables and libraries  0.0 %\n"
      "  Others  0.0 %\n";
  EXPECT_NE(r.out.find(legend), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Search: jpg \u2014 2 matches, 68.4 KiB\n"), std::string::npos) << r.out;

  Outcome missing = run(assetsDir(), "--snapshot '" + shot.string() + "' --select pics/none '" +
                                         top.string() + "'",
                        "unset DISPLAY WAYLAND_DISPLAY;");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no file or folder pics/none"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace arbolux
