// The commands of the control panel, through the panel as the user reaches them.
#include <filesystem>
#include <fstream>

#include "engine/camera.h"
#include "platform/imgui/folder_chooser.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"

namespace arbolux::test {
namespace {

namespace fs = std::filesystem;

// Drives the scene through its panel with made-up key and mouse messages, and reads the outcome
// from the scene, the recorded device calls and the close request. The reference s is bound to a
// part of rig, so rig has to stay declared before it.
struct CommandsTest : ::testing::Test {
  SceneRig rig{800, 600, true};
  RevivavoDcene& s = rig.scene;
  std::vector<std::string> chooserTitles;

  void SetUp() override {
    // click() aims at the positions of the controls, so they must be laid out first. As created,
    // "2D View" and "Exit..." share one place, and a click there could not tell them apart.
    s.layoutControls();
    // The close request is not part of the fixture, so it is cleared before and after each test to
    // keep one test's "Exit..." out of the next.
    clearCloseRequest();
  }
  void TearDown() override {
    // The hook set by chooserAnswers holds this and must not outlive the fixture.
    setFolderChooserHook(nullptr);
    clearCloseRequest();
  }
  void key(uint32_t vk) {
    Message m;
    m.type = Message::Type::KeyDown;
    m.virtualKey = vk;
    rig.panel.msgProc(m);
    m.type = Message::Type::KeyUp;
    rig.panel.msgProc(m);
  }
  void mouse(Message::Type type, int x, int y) {
    Message m;
    m.type = type;
    m.button = Message::Left;
    m.x = x;
    m.y = y;
    rig.panel.msgProc(m);
  }
  // Presses and releases two pixels inside the top left corner. Both must hit the same control to
  // count as a click, and a control of zero size could not be hit.
  void click(int id) {
    Control* c = rig.control(id);
    mouse(Message::Type::MouseDown, c->x() + 2, c->y() + 2);
    mouse(Message::Type::MouseUp, c->x() + 2, c->y() + 2);
  }
  // Replaces the folder chooser, so no dialog opens and the load command gets this answer at once.
  // The answer is copied into the hook because the hook is called after this function has
  // returned.
  void chooserAnswers(std::optional<std::string> answer) {
    setFolderChooserHook([this, answer](const std::string& title, FolderChooserOptions&) {
      chooserTitles.push_back(title);
      return answer;
    });
  }
  std::vector<std::string> renderStateCalls() {
    std::vector<std::string> out;
    for (const std::string& call : rig.device()->calls)
      if (call.rfind("setRenderState ", 0) == 0) out.push_back(call);
    return out;
  }
  // The expected matrix uses the scene camera's own near and far planes, so a comparison differs
  // by the size alone.
  Matrix4 orthoOfSize(float size) {
    const Camera& cam = *s.getCamera();
    return matrixOrthoLH(size, size, cam.nearPlane, cam.farPlane);
  }
};

// Builds the text the null device records for a render state: the name of the call, then the state
// and the value as decimal numbers. A float value has to be passed as its bits.
std::string stateCall(RenderState state, uint32_t value) {
  return "setRenderState " + std::to_string(static_cast<uint32_t>(state)) + " " +
         std::to_string(value);
}

TEST_F(CommandsTest, TwoDViewInPerspectiveKeepsTheProjection) {
  s.view.targetLookAt = Vector4(5, 5, 5);
  // Differs from 25 on purpose: the command resets the size even in perspective, where the
  // projection in use must stay as it was.
  s.orthoSize = 9.0f;
  const Matrix4 before = s.projection;
  click(kTwoDViewButton);
  EXPECT_EQ(s.view.targetLookAt.x, 0.0f);
  EXPECT_EQ(s.view.targetLookAt.z, 0.0f);
  // This is -pi/2 as a float, compared exactly, so the command must store the constant and not add
  // to the current yaw.
  EXPECT_EQ(s.view.targetYaw, -1.5707964f);
  EXPECT_EQ(s.view.targetPitch, 0.0f);
  EXPECT_EQ(s.orthoSize, 25.0f);
  EXPECT_EQ(s.projection, before);
  EXPECT_TRUE(s.perspective);
  EXPECT_FALSE(rig.control(kOrthoBox)->checked());
}

TEST_F(CommandsTest, TwoDViewInOrthographicResetsTheSizeTo25) {
  click(kOrthoBox);
  ASSERT_FALSE(s.perspective);
  s.orthoSize = 10.0f;
  // In orthographic mode the projection in use equals the orthographic one, so both are set to
  // size 10 to start from a consistent state. The command must then replace both with size 25.
  s.orthoProjection = s.projection = orthoOfSize(10.0f);
  key(0x32);  // the digit-2 key presses "2D View"
  EXPECT_EQ(s.orthoProjection, orthoOfSize(25.0f));
  EXPECT_EQ(s.projection, s.orthoProjection);
  EXPECT_EQ(s.view.targetYaw, -1.5707964f);
}

TEST_F(CommandsTest, OrthoFollowsItsCheckBoxWithTheMatricesAsLastComputed) {
  s.orthoProjection = orthoOfSize(12.0f);
  key(0x43);  // letter C toggles "Ortho"
  EXPECT_TRUE(rig.control(kOrthoBox)->checked());
  EXPECT_FALSE(s.perspective);
  EXPECT_EQ(s.projection, orthoOfSize(12.0f));
  click(kOrthoBox);
  EXPECT_TRUE(s.perspective);
  EXPECT_EQ(s.projection, s.perspectiveProjection);
}

TEST_F(CommandsTest, FogOnOffOnSetsTheDeviceStatesInOrder) {
  const std::vector<std::string> on = {
      stateCall(RenderState::FogEnable, 1), stateCall(RenderState::FogColor, 0x00C6E2FF),
      stateCall(RenderState::FogTableMode, FOG_EXP2),
      stateCall(RenderState::FogDensity, floatBits(0.015f))};
  NullDevice& d = *rig.device();
  // Drops the calls recorded so far, so the list below holds only what the click caused.
  d.calls.clear();
  click(kFogBox);
  EXPECT_EQ(renderStateCalls(), on);

  d.calls.clear();
  key(0x46);  // letter F toggles "Fog" off: only the switch changes
  EXPECT_EQ(renderStateCalls(), std::vector<std::string>{stateCall(RenderState::FogEnable, 0)});
  EXPECT_EQ(d.getRenderState(RenderState::FogColor), 0x00C6E2FFu);
  EXPECT_EQ(d.getRenderState(RenderState::FogTableMode), FOG_EXP2);

  d.calls.clear();
  click(kFogBox);
  // Switching on again writes all four states, not just the enable flag, although the device still
  // holds the other three.
  EXPECT_EQ(renderStateCalls(), on);
  EXPECT_EQ(d.getRenderState(RenderState::FogEnable), 1u);
  EXPECT_EQ(bitsFloat(d.getRenderState(RenderState::FogDensity)), 0.015f);
}

TEST_F(CommandsTest, StaticTextsAndUnknownIdentitiesChangeNothingButClearTheFocus) {
  // The braces turn the enumerators into int, which gives the list a single element type. The
  // numbers 7 and 99 stand for identities the scene has no command for.
  for (int id : {int{kHeaderText}, int{kBodyText}, 7, 99}) {
    Control* button = rig.control(kTwoDViewButton);
    mouse(Message::Type::MouseDown, button->x() + 2, button->y() + 2);
    mouse(Message::Type::MouseUp, 799, 0);  // released elsewhere: no click, focus stays
    // Without focus at this point, the check that it was cleared would prove nothing, so the test
    // stops here if the press did not give it.
    ASSERT_TRUE(button->hasFocus()) << id;
    const float yaw = s.view.targetYaw;
    const Matrix4 projection = s.projection;
    const size_t calls = rig.device()->calls.size();
    s.onGuiEvent(EVENT_BUTTON_CLICKED, id, nullptr, nullptr);
    EXPECT_EQ(rig.panel.focus(), nullptr) << id;
    EXPECT_FALSE(button->hasFocus()) << id;
    EXPECT_EQ(s.view.targetYaw, yaw);
    EXPECT_EQ(s.projection, projection);
    EXPECT_TRUE(s.perspective);
    EXPECT_EQ(rig.device()->calls.size(), calls);
    EXPECT_FALSE(closeRequested());
  }
}

TEST_F(CommandsTest, EveryCommandClearsTheFocus) {
  click(kOrthoBox);
  EXPECT_EQ(rig.panel.focus(), nullptr);
  key(0x32);
  EXPECT_EQ(rig.panel.focus(), nullptr);
}

TEST_F(CommandsTest, ExitAsksTheWindowToCloseAtOnce) {
  key(0x58);  // letter X presses "Exit..."
  EXPECT_TRUE(closeRequested());
}

TEST_F(CommandsTest, CancellingTheChooserKeepsTheTree) {
  rig.show(fixtures::folder("top", {fixtures::file("a", 1)}));
  // The address alone could stay the same if the tree were rebuilt in place, so the root's name
  // and the number of objects are compared as well.
  const FileTree* files = &s.files();
  const size_t objects = s.getAllObjects().size();
  chooserAnswers(std::nullopt);
  key(0x4C);  // letter L presses "Load Directory..."
  EXPECT_EQ(chooserTitles, std::vector<std::string>{"Select a Directory"});
  ASSERT_TRUE(s.hasTree());
  EXPECT_EQ(&s.files(), files);
  EXPECT_EQ(s.files().name(0), "top");
  EXPECT_EQ(s.getAllObjects().size(), objects);
  EXPECT_EQ(rig.panel.focus(), nullptr);
}

// A folder of its own under the system's temporary folder, removed afterwards.
struct TempFolder {
  // Makes a folder with the wanted name inside a parent whose name is built from the test seed and
  // this object's address. The leaf can then be chosen freely, which matters because it becomes
  // the name of the tree's root.
  explicit TempFolder(const std::string& leaf) {
    path = fs::temp_directory_path() /
           ("arbolux-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    path /= fs::path(leaf);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Removes the parent and with it the leaf. The overload with an error code is used so that a
    // failed removal does not throw out of the destructor.
    fs::remove_all(path.parent_path(), ignored);
  }
  void file(const std::string& name, size_t bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before a scan starts.
    std::ofstream(path / fs::path(name), std::ios::binary) << std::string(bytes, 'x');
  }
  fs::path path;
};

TEST_F(CommandsTest, AChosenFolderReplacesTheTreeAndKeepsItsBytes) {
  TempFolder folder("\xE6\x97\xA5\xE6\x9C\xAC");  // "日本"
  folder.file("a", 3000);
  s.setOrtho(true);
  rig.control(kOrthoBox)->setChecked(true);
  s.view.targetYaw = 1.0f;
  chooserAnswers(folder.path.string());
  click(kLoadDirectoryButton);
  // The click only starts the load, so the tree may be read only after this wait.
  EXPECT_EQ(s.waitForLoad(), LoadResult::succeeded);
  ASSERT_TRUE(s.hasTree());
  const FileTree& files = s.files();
  EXPECT_EQ(files.name(0), "\xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files.isFile(1));
  // 3000 bytes are 2.93 kilobytes of 1024 bytes, and the fraction is dropped.
  EXPECT_EQ(files.kilobytes(1), 2);
  // reset and init: a fresh view, while the projection choice and its box stay.
  EXPECT_EQ(s.view.targetYaw, -1.0471976f);
  EXPECT_EQ(s.selectedNode, FileTree::kNone);
  EXPECT_FALSE(s.perspective);
  EXPECT_TRUE(rig.control(kOrthoBox)->checked());
  EXPECT_FALSE(closeRequested());
}

// The options the chooser is opened with are the scene's; those it shows
// when a path is chosen are the scene's from then on (kept for the next
// opening, used by the load), while a cancelled chooser changes none.
TEST_F(CommandsTest, AScanFileChosenLoadsWithTheChoosersScanOptions) {
  TempFolder folder("scans");
  const fs::path file = folder.path / "top.json";
  // In this format an array stands for a folder: its first entry describes the folder itself and
  // the others are its contents. The root is recorded as "/recorded/top" but is shown by its last
  // part, "top".
  std::ofstream(file) << "[1,2,{\"progname\":\"x\",\"timestamp\":1},\n"
                         "[{\"name\":\"/recorded/top\"},\n{\"name\":\"f\",\"asize\":9000},\n"
                         "{\"name\":\"f.o\",\"asize\":3000},\n"
                         "[{\"name\":\"sub\"},\n{\"name\":\"g\",\"asize\":5000}]]]\n";
  s.scanOptions.excludes = {"*.o"};  // as --exclude gives them
  std::vector<FolderChooserOptions> shown;
  struct Answer { std::optional<std::string> path; FolderChooserOptions options; };
  auto answers = [&](Answer answer) {
    setFolderChooserHook([&shown, answer](const std::string&, FolderChooserOptions& options) {
      // The options are recorded before they are overwritten, so shown holds what the scene passed
      // in and not what the chooser answered.
      shown.push_back(options);
      options = answer.options;
      return answer.path;
    });
  };
  const FolderChooserOptions chosen{true, {"g*", "x y"}};
  answers({file.string(), chosen});
  click(kLoadDirectoryButton);
  ASSERT_EQ(s.waitForLoad(), LoadResult::succeeded);
  ASSERT_TRUE(s.hasTree());
  EXPECT_EQ(s.files().name(0), "top");
  EXPECT_EQ(s.loadSource(), file.string());
  std::vector<std::string> names;  // below the root, depth first: "f.o" is back, "g" left out
  // Starts at 1 to leave out the root. The old pattern "*.o" would drop "f.o" and keep "g", so
  // this result can come only from the chooser's patterns.
  for (FileTree::Index i = 1; i < s.files().size(); ++i) names.emplace_back(s.files().name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"f.o", "f", "sub"}));
  EXPECT_TRUE(s.scanOptions.oneFileSystem);
  EXPECT_EQ(s.scanOptions.excludes, chosen.excludes);

  // The cancelled chooser still writes empty options into its argument. The checks below show that
  // the scene does not take them over.
  answers({std::nullopt, FolderChooserOptions{}});
  key(0x4C);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (FolderChooserOptions{false, {"*.o"}}));
  EXPECT_EQ(shown[1], chosen);
  EXPECT_EQ(s.scanOptions.excludes, chosen.excludes);
  EXPECT_TRUE(s.scanOptions.oneFileSystem);
  EXPECT_EQ(s.files().name(0), "top");
}

}  // namespace
}  // namespace arbolux::test
