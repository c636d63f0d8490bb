// The real program's snapshots with the kept picture equal, pixel for pixel,
// those of the same run with the beams drawn every frame, at rest and with
// the pointer sweeping over the tree (and over the rows of the largest
// items, which light beams up), coloured by type, searched, with a node
// chosen; --stats reports the frames after the first in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/app/main/program_run.h"
#include "tests/support/fixtures.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;
using programs::assetsDir;
using programs::Outcome;
using programs::readAll;

class KeptPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    // A few hundred entries: beams across the view, files of many sizes.
    fixtures::generateTree(tree_.path(), 400, 7);
    fixtures::makeFile(tree_.path() + "/known.bin", 300 * 1024);  // for --select
  }
  // A snapshot of frames frames: the start-up fade and blend, then rest.
  Outcome shoot(const std::string& name, const std::string& switches, bool redraw,
                int frames = 120) {
    const fs::path shot = fs::path(scratch_.path()) / name;
    return programs::run(assetsDir(),
                         "--frames " + std::to_string(frames) + " --snapshot '" + shot.string() +
                             "' " + switches + " '" + tree_.path() + "'",
                         scratch_.path(),
                         std::string("unset DISPLAY WAYLAND_DISPLAY;") +
                             (redraw ? " export ARBOLUX_REDRAW_BEAMS=1;" : ""));
  }
  std::string picture(const std::string& name) { return readAll(fs::path(scratch_.path()) / name); }

  fixtures::TempDir tree_{"arbolux-kept-tree"};
  fixtures::TempDir scratch_{"arbolux-kept-run"};
};

TEST_F(KeptPictureTest, SnapshotsEqualThoseOfTheBeamsDrawnEveryFrame) {
  const char* const runs[] = {"", "--mouse 512,384", "--mouse 100,300:900,500",
                              "--mouse 0,0:1023,767 --fog", "--ortho --mouse 300,200:700,600",
                              // The looks: by type, a search, a row lit up, the box chosen.
                              "--colour-by-type --search a --mouse 100,300:900,500",
                              "--mouse 700,20:700,300 --select known.bin",
                              "--colour-by-type --mouse 700,60"};
  for (const char* switches : runs) {
    const Outcome kept = shoot("kept.png", switches, false);
    const Outcome drawn = shoot("drawn.png", switches, true);
    ASSERT_EQ(kept.exitCode, 0) << switches << ": " << kept.err;
    ASSERT_EQ(drawn.exitCode, 0) << switches << ": " << drawn.err;
    // The PNG writer is deterministic: equal files are equal pixels.
    EXPECT_TRUE(picture("kept.png") == picture("drawn.png")) << switches;
    EXPECT_EQ(kept.out, drawn.out) << switches << ": the same node picked";
  }
}

TEST_F(KeptPictureTest, StatsReportTheFramesAfterTheFirstInOneLine) {
  const Outcome r = shoot("stats.png", "--stats --mouse 100,300:900,500", false, 300);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t line = r.out.rfind("frames ");
  ASSERT_NE(line, std::string::npos) << r.out;
  const std::regex format(
      "frames 299, median [0-9]+\\.[0-9]{2} ms, p95 [0-9]+\\.[0-9]{2} ms, max [0-9]+\\.[0-9]{2} "
      "ms, cpu [0-9]+\\.[0-9]{2} ms, triangles [0-9]+, beams [0-9]+, rest [0-9]+\\.[0-9]{2} "
      "ms\nhandover [0-9]+\\.[0-9]{3} ms\n");
  EXPECT_TRUE(std::regex_match(r.out.substr(line), format)) << r.out;
  // At rest the beams are not drawn again: the median frame submits none but
  // those lit by the list's row under the pointer (the line crosses the list).
  std::smatch beams;
  const std::string stats = r.out.substr(line);
  ASSERT_TRUE(std::regex_search(stats, beams, std::regex(", beams ([0-9]+), "))) << stats;
  EXPECT_LE(std::stoi(beams[1]), 10) << stats;
}

// At rest the kept picture is built up to the full one: it equals, pixel for
// pixel, that of every frame drawn in full, on a tree of 20,000 entries and
// on a folder of 5,000 files (discs side by side along one beam).
TEST(RestPictureTest, AtRestThePictureEqualsTheFullDetailOne) {
  fixtures::TempDir scratch{"arbolux-rest-run"};
  fixtures::TempDir big{"arbolux-rest-tree"};
  fixtures::generateTree(big.path(), 20000, 11);
  fixtures::TempDir flat{"arbolux-rest-flat"};
  uint64_t state = 5;
  for (int i = 0; i < 5000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int64_t bytes = static_cast<int64_t>(1) << (8 + (state >> 59));  // 256 B .. 8 MB
    fixtures::makeFile(flat.path() + "/f" + std::to_string(i), bytes + static_cast<int64_t>(i));
  }
  for (const std::string& tree : {big.path(), flat.path()}) {
    const auto shoot = [&](const std::string& name, const std::string& switches) {
      return programs::run(assetsDir(),
                           switches + " --snapshot '" + scratch.path() + "/" + name + "' '" +
                               tree + "'",
                           scratch.path(), "unset DISPLAY WAYLAND_DISPLAY;");
    };
    const Outcome rest = shoot("rest.png", "--frames 300 --stats");
    const Outcome full = shoot("full.png", "--frames 120 --full-detail");
    ASSERT_EQ(rest.exitCode, 0) << rest.err;
    ASSERT_EQ(full.exitCode, 0) << full.err;
    EXPECT_TRUE(readAll(fs::path(scratch.path()) / "rest.png") ==
                readAll(fs::path(scratch.path()) / "full.png"))
        << tree;
    EXPECT_TRUE(std::regex_search(rest.out, std::regex(", rest [0-9]+\\.[0-9]{2} ms\n")))
        << "the full picture was complete: " << rest.out;
  }
}

}  // namespace
}  // namespace arbolux
