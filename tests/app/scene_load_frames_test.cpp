// The beam-tree scene while a load runs on its thread: the panel's progress
// and "Cancel", frames of the background and the panel only, Escape back to
// the empty scene, and the tree joining the scene a share per frame in the
// order it joins at once.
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

  EXPECT_TRUE(rig.panel.msgProc(keyDown(VK_ESCAPE)));
  EXPECT_FALSE(s.loadRunning());
  EXPECT_EQ(text(kHeaderText), "Load a directory to display");
  EXPECT_EQ(text(kBodyText), "");
  EXPECT_TRUE(shown(kLoadDirectoryButton));
  EXPECT_FALSE(shown(kCancelButton));
  EXPECT_EQ(rig.panel.focus(), nullptr);
  proceed.open(1);  // its scan goes on to the refused entry
  EXPECT_EQ(s.followLoad(), LoadResult::none);
  EXPECT_EQ(s.treeRoot, nullptr);
  EXPECT_FALSE(rig.panel.msgProc(keyDown(VK_ESCAPE))) << "no load, no Cancel";

  // The next load waits for that one's thread, then runs as any other.
  s.setLoadScan([](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    sink.folderLeft(sink.folderEntered(nullptr, "next", {}));
    return true;
  });
  EXPECT_TRUE(s.loadDirectory("/data/next"));
  ASSERT_NE(s.treeRoot, nullptr);
  EXPECT_EQ(s.treeRoot->name, "next");
}

// The names of the scene's objects in order, and whether each has a renderer.
std::vector<std::string> objectsOf(const RevivavoDcene& scene) {
  std::vector<std::string> names;
  for (const auto& object : scene.getAllObjects()) {
    const auto* node = dynamic_cast<const TreeNode*>(object.get());
    names.push_back((node ? node->name.str() : std::string("-")) + (object->hasRenderer() ? "+" : ""));
  }
  return names;
}

// With the least share per frame, a tree of about 3,000 nodes joins in three
// frames; it is shown (treeRoot) from the third, in the order of the whole
// tree taken at once. Escape while it joins empties the scene again.
TEST_F(SceneLoadFramesTest, TheTreeJoinsAShareAFrameInTheOrderOfTakingItAtOnce) {
  fixtures::TempDir tmp;
  fixtures::generateTree(tmp.path(), 3000);
  s.placingSecondsPerFrame = 0.0;
  const size_t before = s.getAllObjects().size();
  for (bool cancelled : {false, true}) {
    s.openDirectory(tmp.path());
    LoadResult result = LoadResult::none;
    std::vector<size_t> joined;
    while (result == LoadResult::none) {
      result = s.followLoad();
      if (s.getAllObjects().size() > before) {
        joined.push_back(s.getAllObjects().size() - before);
        if (result == LoadResult::none) {
          EXPECT_EQ(s.treeRoot, nullptr) << joined.back();
        }
        if (cancelled) break;
      }
    }
    if (cancelled) {
      EXPECT_NE(text(kBodyText).find("\nPlacing the beams in the view: 1024 of "),
                std::string::npos)
          << text(kBodyText);
      EXPECT_TRUE(rig.panel.msgProc(keyDown(VK_ESCAPE)));
      EXPECT_FALSE(s.loadRunning());
      EXPECT_EQ(s.getAllObjects().size(), before);
      EXPECT_EQ(s.treeRoot, nullptr);
      EXPECT_EQ(text(kHeaderText), "Load a directory to display");
      continue;
    }
    EXPECT_EQ(result, LoadResult::succeeded);
    const size_t nodes = s.getAllObjects().size() - before;
    EXPECT_GT(nodes, 2048u);
    EXPECT_LE(nodes, 3072u);
    EXPECT_EQ(joined, (std::vector<size_t>{1024, 2048, nodes}));
    ASSERT_NE(s.treeRoot, nullptr);
    EXPECT_TRUE(shown(kLoadDirectoryButton));

    SceneRig atOnce{800, 600, true};
    LoadJob job;
    job.start(tmp.path());
    atOnce.scene.takeTree(job.takeTree());
    EXPECT_EQ(objectsOf(s), objectsOf(atOnce.scene));
  }
}

}  // namespace
}  // namespace arbolux::test
