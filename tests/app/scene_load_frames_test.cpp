// The beam-tree scene while a load runs on its thread: the panel's progress
// and "Cancel", frames of the background and the panel only, Escape back to
// the empty scene, and the tree taken whole on the frame its load ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load/load_job.h"
#include "tests/app/scene_rig.h"
#include "tests/support/fixtures.h"
#include "tests/support/gate.h"

namespace arbolux::test {
namespace {

Message keyDown(uint32_t vk) {
  Message m;
  m.type = Message::Type::KeyDown;
  m.virtualKey = vk;
  return m;
}

struct SceneLoadFramesTest : ::testing::Test {
  SceneRig rig{800, 600, true};
  RevivavoDcene& s = rig.scene;
  fixtures::Gate reached, proceed;

  void SetUp() override { s.layoutControls(); }
  // Loads through a scan that reads top/a (4 kB) and waits before top/b.
  void startHeldLoad() {
    s.setLoadScan([this](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
      ScanSink::Folder top = sink.folderEntered(nullptr, "top", {});
      sink.file(top, "a", EntryStat{4096});
      reached.open(1);
      proceed.waitFor(1);
      sink.file(top, "b", EntryStat{4096});
      sink.folderLeft(top);
      return true;
    });
    s.openDirectory("/data/top");
    reached.waitFor(1);
  }
  std::string text(int id) { return rig.control(id)->textUtf8(); }
  bool shown(int id) { return rig.control(id)->visible(); }
};

TEST_F(SceneLoadFramesTest, WhileALoadRunsThePanelShowsItsProgressAndEscapeCancelsIt) {
  startHeldLoad();
  EXPECT_EQ(s.followLoad(), LoadResult::none);
  EXPECT_TRUE(s.loadRunning());
  EXPECT_EQ(text(kHeaderText), "Loading /data/top");
  EXPECT_EQ(text(kBodyText).substr(0, 39), "2 entries, 1 folders, 4 kB\nReading top\n");
  EXPECT_FALSE(shown(kLoadDirectoryButton));
  EXPECT_TRUE(shown(kCancelButton));

  // The frame: the background and the panel; the scene's own first frame waits.
  rig.device()->calls.clear();
  s.render(1.0f / 60.0f);
  EXPECT_TRUE(s.isFirstFrame());
  EXPECT_EQ(rig.device()->clears.size(), 1u);
  for (const std::string& call : rig.device()->calls)
    EXPECT_EQ(call.rfind("drawSubset", 0), std::string::npos) << call;
  EXPECT_TRUE(rig.device()->instanceDraws.empty()) << "no beam is drawn";

  EXPECT_TRUE(rig.panel.msgProc(keyDown(VK_ESCAPE)));
  EXPECT_FALSE(s.loadRunning());
  EXPECT_EQ(text(kHeaderText), "Load a directory to display");
  EXPECT_EQ(text(kBodyText), "");
  EXPECT_TRUE(shown(kLoadDirectoryButton));
  EXPECT_FALSE(shown(kCancelButton));
  EXPECT_EQ(rig.panel.focus(), nullptr);
  proceed.open(1);  // its scan goes on to the refused entry
  EXPECT_EQ(s.followLoad(), LoadResult::none);
  EXPECT_FALSE(s.hasTree());
  EXPECT_FALSE(rig.panel.msgProc(keyDown(VK_ESCAPE))) << "no load, no Cancel";

  // The next load waits for that one's thread, then runs as any other.
  s.setLoadScan([](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    sink.folderLeft(sink.folderEntered(nullptr, "next", {}));
    return true;
  });
  EXPECT_TRUE(s.loadDirectory("/data/next"));
  ASSERT_TRUE(s.hasTree());
  EXPECT_EQ(s.files().name(0), "next");
}

// No frame shows a part of the tree: until its load ends there is none, on
// the frame it ends the tree is there whole, drawn by the one object the
// scene had before, as taking the job's tree at once shows it.
TEST_F(SceneLoadFramesTest, TheTreeIsTakenWholeOnTheFrameItsLoadEnds) {
  fixtures::TempDir tmp;
  fixtures::generateTree(tmp.path(), 3000);
  const size_t objects = s.getAllObjects().size();
  s.openDirectory(tmp.path());
  LoadResult result = LoadResult::none;
  while (result == LoadResult::none) {
    result = s.followLoad();
    if (result == LoadResult::none) {
      ASSERT_FALSE(s.hasTree());
    }
  }
  EXPECT_EQ(result, LoadResult::succeeded);
  ASSERT_TRUE(s.hasTree());
  EXPECT_FALSE(s.loadRunning());
  EXPECT_TRUE(shown(kLoadDirectoryButton));
  EXPECT_EQ(s.getAllObjects().size(), objects);
  EXPECT_GT(s.files().size(), 2048u);
  EXPECT_LE(s.files().size(), 3072u);

  SceneRig atOnce{800, 600, true};
  LoadJob job;
  job.start(tmp.path());
  atOnce.scene.takeTree(job.takeTree());
  EXPECT_EQ(s.files().size(), atOnce.scene.files().size());
  EXPECT_EQ(s.shownBeams()->entryOfBeam, atOnce.scene.shownBeams()->entryOfBeam);
}

}  // namespace
}  // namespace arbolux::test
