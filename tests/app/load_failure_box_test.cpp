// A failed load in the window: the failure box over the empty scene with its
// prompt, taking every message until OK, after which the chooser opens again.
#include <cerrno>
#include <fstream>
#include <functional>

#include "base/escape.h"
#include "beamtree/beam_tree_object.h"
#include "platform/imgui/folder_chooser.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"
#include "tests/support/fixtures.h"

namespace arbolux::test {
namespace {

// Drives a scene without a window through failed loads and checks the failure box, the reset panel
// texts and the way back to choosing. A test sets the path the hooked chooser returns, clicks the
// load button by coordinates and waits for the load, so results can be read at once. Keys and
// clicks go to the scene first and to the panel if the scene leaves them, so an open box must be
// closed before another load can start. The hook and the close request are not part of the fixture
// and are reset around each test.
struct LoadFailureBoxTest : ::testing::Test {
  SceneRig rig{800, 600, true};
  RevivavoDcene& s = rig.scene;
  fixtures::TempDir tmp;
  // Counted by the hook, this tells a click that reached the load button from one the box took.
  int chooserOpened = 0;
  std::string answer;

  void SetUp() override {
    // No frame is rendered here to place the controls, and clicks aim at their positions.
    s.layoutControls();
    clearCloseRequest();
    // The hook reads answer when it is called, so a test can change the path between loads.
    setFolderChooserHook([this](const std::string&, FolderChooserOptions&) {
      ++chooserOpened;
      return std::optional<std::string>(answer);
    });
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, which would dangle in the next test.
    setFolderChooserHook(nullptr);
    clearCloseRequest();
  }
  // As the message callback delivers: the scene's dialogs, then the panel.
  void deliver(const Message& m) {
    // True means the scene took the message; the panel must then not see it.
    if (!s.msgProc(m)) rig.panel.msgProc(m);
  }
  void key(uint32_t vk) {
    Message m;
    m.type = Message::Type::KeyDown;
    m.virtualKey = vk;
    deliver(m);
    m.type = Message::Type::KeyUp;
    deliver(m);
  }
  void clickAt(int x, int y) {
    Message m;
    m.button = Message::Left;
    m.x = x;
    m.y = y;
    for (Message::Type type : {Message::Type::MouseDown, Message::Type::MouseUp}) {
      m.type = type;
      deliver(m);
    }
  }
  void clickPanel(int id) {
    // Two pixels in from the corner hits the control rather than its edge.
    const Control* c = rig.control(id);
    clickAt(c->x() + 2, c->y() + 2);
  }
  void clickOk() {
    Dialog& box = s.failureBox().dialog();
    const Control* ok = box.getControl(LoadFailureBox::kOk);
    // The button's position is relative to the box, so the box's own origin is added.
    clickAt(box.x() + ok->x() + 2, box.y() + ok->y() + 2);
  }
  std::string text(int id) { return rig.control(id)->textUtf8(); }
  // Chooses folder through the panel's button (the chooser is the hook) and
  // follows the load to its end.
  void chooseThroughThePanel(const std::string& folder) {
    answer = folder;
    clickPanel(kLoadDirectoryButton);
    // The result is dropped because callers use this for good and bad folders alike and check the
    // scene's state.
    s.waitForLoad();
  }
};

TEST_F(LoadFailureBoxTest, AFailedLoadShowsTheBoxOverTheEmptySceneWithItsPrompt) {
  fixtures::makeDir(tmp / "first");
  fixtures::makeFile(tmp / "first/a", 4096);
  chooseThroughThePanel(tmp / "first");
  ASSERT_TRUE(s.hasTree());
  // Texts of a loaded tree are planted so that the checks below prove the failed load replaced
  // both.
  rig.control(kHeaderText)->setTextUtf8("File a");  // as the pick leaves it
  rig.control(kBodyText)->setTextUtf8("Size: 4 kB");

  chooseThroughThePanel(tmp / "missing");
  EXPECT_FALSE(s.hasTree());
  ASSERT_TRUE(s.loadFailure().has_value());
  EXPECT_EQ(s.loadFailure()->path, tmp / "missing");
  EXPECT_EQ(s.loadFailure()->error, ENOENT);
  EXPECT_TRUE(s.failureBox().visible());
  EXPECT_EQ(s.failureBox().texts(),
            "Vavivedi\nError while reading directory!\n" + (tmp / "missing") +
                "\nNo such file or directory\n"
                "The folder does not exist. Please choose one that does.\n");
  EXPECT_EQ(text(kHeaderText), "Load a directory to display");
  EXPECT_EQ(text(kBodyText), "");
  EXPECT_FALSE(closeRequested());
}

// A chosen folder that fails after the scan made its node (a file, a
// folder that cannot be listed): what was made goes, the prompt stays.
TEST_F(LoadFailureBoxTest, WhatTheScanMadeBeforeItFailedGoes) {
  fixtures::makeFile(tmp / "plain", 10);
  chooseThroughThePanel(tmp / "plain");
  ASSERT_TRUE(s.loadFailure().has_value());
  // A plain file exists, so the error differs from the ENOENT of a missing path.
  EXPECT_EQ(s.loadFailure()->error, ENOTDIR);
  EXPECT_FALSE(s.hasTree());
  EXPECT_EQ(s.shownBeams(), nullptr);
  // The tree object may stay in the scene, but it must no longer point at beams of the failed
  // load.
  for (const auto& object : s.getAllObjects())
    if (auto* tree = dynamic_cast<const BeamTreeObject*>(object.get())) {
      EXPECT_EQ(tree->beams(), nullptr) << "beams are left";
    }
  ASSERT_NE(s.getCamera(), nullptr);
  // A pick with no tree must not overwrite the prompt.
  s.pickUnderMouse();
  EXPECT_EQ(text(kHeaderText), "Load a directory to display");
  EXPECT_TRUE(s.failureBox().visible());
}

// A scan file that cannot be loaded: the box gives the real reason (the
// parser's, with the byte, or the system's, or memory's), and its texts as
// the snapshot prints them have the path's controls escaped.
TEST_F(LoadFailureBoxTest, ABadScanFileShowsItsRealReason) {
  // Bytes count from zero: in the malformed text the second name's closing quote is byte 34, so
  // the parser reports 35, just past it. The cut-off text is 22 bytes long, so its error at byte
  // 22 is the end of the input.
  struct Case {
    const char* what;
    std::string name, text, reason, advice;
  } cases[] = {
      {"malformed", "bad\nname.json", "[1,2,{},[{\"name\":\"/r\"},{\"name\":\"..\"}]]",
       "malformed scan file: \"name\" is \"..\" at byte 35",
       "It is not a scan file as ncdu -o, gdu -o or arbolux --export-scan write it. Please "
       "choose another scan file, or a folder."},
      {"cut off", "cut.json", "[1,2,{},[{\"name\":\"/r\"}", "malformed scan file: Missing a "
       "comma or ']' after an array element. at byte 22",
       "It is not a scan file as ncdu -o, gdu -o or arbolux --export-scan write it. Please "
       "choose another scan file, or a folder."},
      {"its folder marked unreadable", "unread.json",
       "[1,2,{},[{\"name\":\"/r\",\"read_error\":true}]]",
       "the scan file records the folder as unreadable",
       "Please choose another scan file, or a folder."},
  };
  for (const Case& c : cases) {
    const std::string path = tmp / c.name;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load reads it.
    std::ofstream(path, std::ios::binary) << c.text;
    chooseThroughThePanel(path);
    ASSERT_TRUE(s.loadFailure().has_value()) << c.what;
    // The failure keeps the raw path, newline included; escaping belongs to the displayed texts.
    EXPECT_EQ(s.loadFailure()->path, path);
    EXPECT_EQ(s.loadFailure()->reason, c.reason);
    EXPECT_TRUE(s.loadFailure()->scanFile);
    EXPECT_EQ(s.failureBox().texts(), "Vavivedi\nError while reading directory!\n" +
                                          escapeControls(path) + "\n" + c.reason + "\n" +
                                          c.advice + "\n")
        << c.what;
    // Left open, the box would take the next case's click on the load button.
    key(VK_ESCAPE);
  }
}

TEST_F(LoadFailureBoxTest, WhileShownTheBoxTakesEveryMessage) {
  chooseThroughThePanel(tmp / "missing");
  ASSERT_TRUE(s.failureBox().visible());
  // The one opening that led to this failure is the baseline for the count below.
  ASSERT_EQ(chooserOpened, 1);
  key('L');                                  // the chooser's hotkey
  key('X');                                  // the exit's
  clickPanel(kLoadDirectoryButton);          // outside the box's plate
  key('C');
  EXPECT_EQ(chooserOpened, 1);
  EXPECT_FALSE(closeRequested());
  EXPECT_FALSE(rig.control(kOrthoBox)->checked());
  EXPECT_TRUE(s.failureBox().visible());
}

TEST_F(LoadFailureBoxTest, OkReturnOrEscapeCloseTheBoxAndTheChooserOpensAgain) {
  fixtures::makeDir(tmp / "good");
  fixtures::makeFile(tmp / "good/a", 4096);
  struct Way {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"OK", [this] { clickOk(); }},
      {"Return", [this] { key(VK_RETURN); }},
      {"Escape", [this] { key(VK_ESCAPE); }},
  };
  for (const Way& way : ways) {
    // From the second round on a good tree is loaded here, so the failure must also clear that
    // one.
    chooseThroughThePanel(tmp / "missing");
    ASSERT_TRUE(s.failureBox().visible()) << way.name;
    way.close();
    EXPECT_FALSE(s.failureBox().visible()) << way.name;
    EXPECT_FALSE(s.loadFailure().has_value()) << way.name;
    EXPECT_EQ(text(kHeaderText), "Load a directory to display") << way.name;
    EXPECT_FALSE(s.hasTree()) << way.name;
    // Read after the box has closed, so the rise by one comes from the click on the panel alone.
    const int opened = chooserOpened;
    chooseThroughThePanel(tmp / "good");
    EXPECT_EQ(chooserOpened, opened + 1) << way.name;
    ASSERT_TRUE(s.hasTree()) << way.name;
    EXPECT_FALSE(s.failureBox().visible()) << way.name;
  }
  EXPECT_FALSE(closeRequested());
}

TEST_F(LoadFailureBoxTest, TheBoxIsCentredInTheViewAndFollowsItsSize) {
  chooseThroughThePanel(tmp / "missing");
  const Dialog& box = s.failureBox().dialog();
  struct Size {
    int width, height;
  } sizes[] = {{800, 600}, {1600, 1000}, {320, 260}};
  for (const Size& size : sizes) {
    rig.host.width = size.width;
    rig.host.height = size.height;
    // The box stays open from the single failed load; each layout must move and fit it to the new
    // size.
    s.layoutControls();
    EXPECT_TRUE(box.modal());
    EXPECT_EQ(box.x(), (size.width - box.plateWidth()) / 2) << size.width;
    EXPECT_EQ(box.y(), (size.height - box.plateHeight()) / 2) << size.height;
    EXPECT_LE(box.plateWidth(), size.width);
    EXPECT_LE(box.plateHeight(), size.height);
    // Inside the plate, one under another.
    int below = 0;
    // Each control must start at or below the bottom of the one before, which relies on controls()
    // running from top to bottom.
    for (const auto& control : box.controls()) {
      EXPECT_GE(control->y(), below) << control->id();
      EXPECT_GT(control->height(), 0) << control->id();
      EXPECT_LE(control->x() + control->width(), box.plateWidth()) << control->id();
      below = control->y() + control->height();
    }
    EXPECT_LE(below, box.plateHeight());
  }
}

TEST_F(LoadFailureBoxTest, AVeryLongPathKeepsItsStartAndEnd) {
  // Each name of 300 bytes exceeds the usual limit of 255 for one path component, hence
  // ENAMETOOLONG below.
  const std::string path = "/" + std::string(300, 'a') + "/" + std::string(300, 'z');
  chooseThroughThePanel(path);
  const std::string shown =
      s.failureBox().dialog().getControl(LoadFailureBox::kPath)->textUtf8();
  EXPECT_EQ(shown.substr(0, 5), "/aaaa");
  EXPECT_EQ(shown.substr(shown.size() - 4), "zzzz");
  EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);  // the ellipsis between
  EXPECT_EQ(s.loadFailure()->path, path);
  EXPECT_EQ(s.loadFailure()->error, ENAMETOOLONG);
}

}  // namespace
}  // namespace arbolux::test
