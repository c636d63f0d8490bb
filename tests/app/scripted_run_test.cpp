// The scripted switches of a run and the texts printed with a snapshot.
#include "app/scripted_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "platform/window/framework.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"

namespace arbolux::test {
namespace {

namespace fs = std::filesystem;

struct ScriptedRunTest : ::testing::Test {
  SceneRig rig{800, 600, true};
  Options saved = options();
  fs::path folder;

  void SetUp() override {
    mutableOptions() = Options{};
    // The process too: tests run side by side, each in a process of its own,
    // may have their fixture at the same address.
    folder = fs::temp_directory_path() /
             ("arbolux-scripted-" + std::to_string(getpid()) + "-" +
              std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "f", std::ios::binary) << std::string(4096, 'y');
  }
  // The script as the application runs it: the first frame's part, then,
  // once DIR's load is done with, the rest.
  void runScript() {
    if (runFirstFrameScript(rig.scene, rig.host))
      runAfterLoadScript(rig.scene, rig.scene.waitForLoad());
  }
  void TearDown() override {
    mutableOptions() = saved;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    clearCloseRequest();
  }
};

TEST_F(ScriptedRunTest, NoSwitchesChangeNothing) {
  EXPECT_FALSE(runFirstFrameScript(rig.scene, rig.host));
  EXPECT_FALSE(rig.scene.hasTree());
  EXPECT_TRUE(rig.scene.perspective);
  EXPECT_EQ(rig.scene.view.targetYaw, -1.0471976f);
}

TEST_F(ScriptedRunTest, LoadsTheDirectoryThenActsThroughThePanel) {
  Options& o = mutableOptions();
  o.directory = folder.string();
  o.view2d = o.ortho = o.fog = true;
  ASSERT_TRUE(runFirstFrameScript(rig.scene, rig.host));
  EXPECT_TRUE(rig.scene.loadRunning());
  EXPECT_EQ(rig.scene.view.targetYaw, -1.0471976f) << "the switches wait for the load";
  EXPECT_FALSE(rig.control(kOrthoBox)->checked());
  runAfterLoadScript(rig.scene, rig.scene.waitForLoad());
  ASSERT_TRUE(rig.scene.hasTree());
  EXPECT_EQ(rig.scene.files().name(0), folder.filename().string());
  EXPECT_EQ(rig.scene.view.targetYaw, -1.5707964f);
  EXPECT_TRUE(rig.control(kOrthoBox)->checked());
  EXPECT_TRUE(rig.control(kFogBox)->checked());
  EXPECT_FALSE(rig.scene.perspective);
  EXPECT_EQ(rig.scene.projection, rig.scene.orthoProjection);
  EXPECT_EQ(rig.device()->getRenderState(RenderState::FogEnable), 1u);
  EXPECT_EQ(rig.panel.focus(), nullptr);
}

// --colour-by-type checks the box; --select chooses below the folder gone into.
TEST_F(ScriptedRunTest, ColoursByTypeAndChoosesAfterEnter) {
  Options& o = mutableOptions();
  o.directory = folder.string();
  o.enter = "sub";
  o.select = "f";
  o.colourByType = true;
  runScript();
  ASSERT_NE(rig.scene.selection(), FileTree::kNone);
  EXPECT_EQ(rig.scene.files().name(rig.scene.selection()), "f");
  EXPECT_EQ(rig.scene.files().name(rig.scene.shownRoot()), "sub");
  EXPECT_TRUE(rig.control(kColourByTypeBox)->checked());
  EXPECT_TRUE(rig.scene.colourByType());
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(printSnapshotTexts(rig.scene));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("File f\n"), std::string::npos) << "the texts of the node chosen";
  EXPECT_NE(printed.find("Largest files:\n  4.0 KiB  100.0 %  sub/f\nLargest folders:\n"),
            std::string::npos) << printed;
  EXPECT_NE(printed.find("Colour by type:\n"), std::string::npos);
  EXPECT_NE(printed.find("  Others  100.0 %\n"), std::string::npos);

  ::testing::internal::CaptureStderr();
  o.select = "missing";
  runAfterLoadScript(rig.scene, LoadResult::succeeded);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "arbolux: there is no file or folder missing in the folder shown\n");
}

// Without DIR the switches act on the first frame.
// A snapshot with beams that could not be made is not the picture asked
// for: the run ends with status 1 before the switches act (the scene has
// said on stderr which beams). Without --snapshot the run goes on.
TEST_F(ScriptedRunTest, BeamsNotMadeEndASnapshotRunWithStatusOne) {
  Options& o = mutableOptions();
  o.directory = folder.string();
  o.view2d = true;
  ASSERT_TRUE(runFirstFrameScript(rig.scene, rig.host));
  const LoadResult result = rig.scene.waitForLoad();
  ASSERT_TRUE(rig.scene.hasTree());
  EXPECT_EQ(rig.scene.beamsNotMade.count, 0u);
  rig.scene.beamsNotMade = {1, {0}};  // the root's, as a beam no cylinder can be
  o.snapshot = (folder / "shot.png").string();
  runAfterLoadScript(rig.scene, result);
  EXPECT_EQ(getExitCode(), 1);
  EXPECT_EQ(rig.scene.view.targetYaw, -1.0471976f) << "the switches do not act";

  abandonRun(0);
  o.snapshot.clear();
  runAfterLoadScript(rig.scene, result);
  EXPECT_EQ(getExitCode(), 0);
  EXPECT_EQ(rig.scene.view.targetYaw, -1.5707964f);
}

TEST_F(ScriptedRunTest, WithoutADirectoryTheSwitchesActAtOnce) {
  mutableOptions().view2d = true;
  EXPECT_FALSE(runFirstFrameScript(rig.scene, rig.host));
  EXPECT_FALSE(rig.scene.loadRunning());
  EXPECT_EQ(rig.scene.view.targetYaw, -1.5707964f);
}

TEST_F(ScriptedRunTest, PrintsBothPanelTextsAsUtf8) {
  rig.control(kHeaderText)->setTextUtf8("File \xC3\xA4");
  rig.control(kBodyText)->setTextUtf8("Size: 4 kB\nin folder /x/");
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(printSnapshotTexts(rig.scene));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "File \xC3\xA4\nSize: 4 kB\nin folder /x/\n");
}

// The picked node's texts as the panel has them, with the controls in names
// escaped for the terminal and the texts' own line breaks kept.
TEST_F(ScriptedRunTest, PrintedTextsEscapeControlsInNames) {
  const fs::path hostile = folder / "F\x1b[31mx";
  fs::create_directories(hostile);
  std::ofstream(hostile / "A\nB", std::ios::binary) << std::string(4096, 'z');
  mutableOptions().directory = hostile.string();
  runScript();
  ASSERT_TRUE(rig.scene.hasTree());
  ASSERT_EQ(rig.scene.files().size(), 2u);
  rig.scene.selectedNode = 1;  // the file
  rig.scene.showNodeInfo(rig.scene.selectedNode);
  EXPECT_EQ(rig.control(kHeaderText)->textUtf8(), "File A\nB") << "the panel keeps the bytes";
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(printSnapshotTexts(rig.scene));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "File A\\nB\nSize: 4 kB\nin folder /F\\e[31mx/\n"
            "Path: " + fs::canonical(folder).string() + "/F\\e[31mx/A\\nB\n"
            "Size: 4.0 KiB (4,096 bytes)\nOn disk: 4.0 KiB (4,096 bytes)\n"
            "Share: 100.0 % of its folder, 100.0 % of the whole tree\n"
            "Largest files:\n  4.0 KiB  100.0 %  F\\e[31mx/A\\nB\nLargest folders:\n");
}

}  // namespace
}  // namespace arbolux::test
