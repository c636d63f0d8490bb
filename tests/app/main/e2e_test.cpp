// The program in a real window under X, driven by real input: load a folder
// through the chooser, point at a file beam, see it framed, exit; a
// cancelled chooser that changes nothing; a long load's progress, cancelled;
// going into a folder and back, the wheel, the help, a typed x in the
// chooser's path field, a scan file chosen in the chooser.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/beam_tree_scene.h"
#include "platform/window/clipboard.h"
#include "tests/app/main/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/app/view_frame.h"
#include "tests/support/scene_host_fake.h"

namespace arbolux::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const char* const kTitle = "ReviVavod - Arbolux 2006";
const seconds kPatience(120);  // generous: llvmpipe on a loaded 2-core machine

bool isBackground(Rgb c) {
  return std::abs(c.r - 198) < 12 && std::abs(c.g - 226) < 12 && std::abs(c.b - 255) < 12;
}
bool isDark(Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; }
// Files are lit shades of red to green without blue; this first file is a dark orange.
bool isFileColour(Rgb c) { return c.b < 70 && c.r > c.g + 40 && c.r > 80; }
// The box around the picked beam is an unlit white wire frame.
bool isWhite(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// The box of the node chosen is magenta.
bool isMagenta(Rgb c) { return c.r > 200 && c.g < 90 && c.b > 200; }

int differingPixels(const Screenshot& a, const Screenshot& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
    }
  return n;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!toolAvailable("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    server_ = std::make_unique<XServer>();
    if (!server_->ready()) GTEST_SKIP() << "no X server: " << server_->why();
    const char* assets = std::getenv("ARBOLUX_ASSETS");
    assets_ = assets ? assets : ARBOLUX_SOURCE_DIR "/assets";
    char folder[] = "/tmp/arbolux-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    work_ = folder;
    // One 40 kB file: its beam is the whole root beam, centred on the origin,
    // which the start view looks at from the middle of the window.
    fixture_ = work_ / "Fixture";
    fs::create_directories(fixture_);
    std::ofstream(fixture_ / "A.bin", std::ios::binary) << std::string(40 * 1024, 'a');
  }
  void TearDown() override {
    program_.reset();
    if (!work_.empty()) fixtures::removeTree(work_.string());
  }

  ProgramWindow& start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "--log");
    program_ = std::make_unique<ProgramWindow>(ARBOLUX_BINARY, args, assets_, work_.string());
    // Once a folder is loaded, its path comes before the title.
    EXPECT_TRUE(program_->findWindow(std::string(".*") + kTitle, kPatience))
        << program_->findReport() << program_->log();
    // The scene fades in over its first second; the log says when it is done.
    EXPECT_TRUE(waitUntil([&] { return program_->log().find("Fading IN ready!") != std::string::npos; },
                          kPatience))
        << program_->log();
    return *program_;
  }
  // Polls screenshots until test accepts one.
  bool waitForScreen(const std::function<bool(const Screenshot&)>& test, Screenshot* last) {
    return waitUntil([&] { return program_->screenshot(last) && test(*last); }, kPatience);
  }
  bool centreIs(bool (*colour)(Rgb), Screenshot* shot) {
    return waitForScreen(
        [&](const Screenshot& s) { return colour(s.at(s.width() / 2, s.height() / 2)); }, shot);
  }
  // A point of a laid-out button: its place is a share of the window size.
  std::pair<int, int> buttonCentre(float leftShare) {
    const float u = static_cast<float>(program_->width()) * 0.01f;
    const float v = static_cast<float>(program_->height()) * 0.01f;
    return {static_cast<int>(leftShare * u) + static_cast<int>(18 * u) / 2,
            static_cast<int>(88 * v) + static_cast<int>(10 * v) / 2};
  }
  // Two screenshots in a row agree (up to a blinking text cursor).
  bool waitForSteadyScreen(Screenshot* shot) {
    Screenshot previous;
    return waitForScreen(
        [&](const Screenshot& s) {
          const bool steady = previous.width() == s.width() && differingPixels(s, previous) < 60;
          previous = s;
          return steady;
        },
        shot);
  }
  bool waitForChange(Screenshot from, Screenshot* shot) {  // a copy: shot may be from
    return waitForScreen([&](const Screenshot& s) { return differingPixels(s, from) > 100; }, shot);
  }
  int whiteInView(const Screenshot& s) {
    // Above the buttons and check boxes, whose labels are white too.
    return s.count(0, 0, s.width(), s.height() * 85 / 100, isWhite);
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<ProgramWindow> program_;
  std::string assets_;
  fs::path work_, fixture_;
};

TEST_F(EndToEndTest, LoadsAFolderPicksTheBeamUnderThePointerAndExits) {
  ProgramWindow& app = start();
  ASSERT_FALSE(HasFatalFailure());
  Screenshot shot;
  ASSERT_TRUE(centreIs(isBackground, &shot)) << "the view never appeared\n" << app.log();

  auto [loadX, loadY] = buttonCentre(2);
  app.click(loadX, loadY);
  ASSERT_TRUE(centreIs(isDark, &shot)) << "the folder chooser did not open\n" << app.log();
  // Each step waits for its effect on screen: text typed before the path field
  // is active would be lost.
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Tab");  // into the path field, its text selected
  ASSERT_TRUE(waitForChange(shot, &shot)) << "Tab did not reach the path field";
  app.type(fixture_.string());
  ASSERT_TRUE(waitForChange(shot, &shot)) << "the typed path did not arrive";
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Return");
  const std::string loading = "Loading directory " + fixture_.string();
  ASSERT_TRUE(waitUntil([&] { return app.log().find(loading) != std::string::npos; }, kPatience))
      << app.log();
  ASSERT_TRUE(app.running());

  const int cx = app.width() / 2, cy = app.height() / 2;
  app.moveMouse(cx, cy);
  const bool framed = waitForScreen(
      [&](const Screenshot& s) {
        return s.count(cx - 10, cy - 10, cx + 11, cy + 11, isFileColour) > 200 &&
               whiteInView(s) > 40;
      },
      &shot);
  EXPECT_TRUE(framed) << "no file beam with its box under the pointer: centre "
                      << shot.at(cx, cy).r << "," << shot.at(cx, cy).g << ","
                      << shot.at(cx, cy).b << ", white " << whiteInView(shot);

  // Over empty background the box goes away; the beam stays.
  app.moveMouse(app.width() - 30, app.height() / 5);
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& s) {
        return whiteInView(s) == 0 && isFileColour(s.at(cx, cy));
      },
      &shot))
      << "white " << whiteInView(shot);

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

TEST_F(EndToEndTest, EscapeInTheChooserChangesNothing) {
  ProgramWindow& app = start();
  ASSERT_FALSE(HasFatalFailure());
  app.moveMouse(app.width() - 30, app.height() / 5);
  Screenshot before, shot;
  ASSERT_TRUE(centreIs(isBackground, &before)) << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&before));  // past the fade-in

  app.key("l");
  ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser\n" << app.log();
  app.key("Escape");
  // The same view as before, prompt included; a loaded tree would never match.
  const int allowed = before.width() * before.height() / 200;
  EXPECT_TRUE(waitForScreen([&](const Screenshot& s) { return differingPixels(s, before) < allowed; },
                            &shot))
      << "the screen changed: " << differingPixels(shot, before) << " pixels";
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.log().find("Loading directory"), std::string::npos) << app.log();

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// The chooser, opened in the folder loaded, lists its scan file after its
// folders (here none); Down selects it and Enter loads it as DIR would: the
// window then bears the path the file records.
TEST_F(EndToEndTest, AScanFileChosenInTheChooserLoads) {
  const fs::path scan = fixture_ / "top.json";
  std::ofstream(scan) << "[1,2,{\"progname\":\"x\",\"timestamp\":1},\n"
                         "[{\"name\":\"/recorded/top\"},\n{\"name\":\"A.bin\",\"asize\":40960}]]\n";
  ProgramWindow& app = start({fixture_.string()});
  ASSERT_FALSE(HasFatalFailure());
  const std::string separator = " \u2014 ";
  ASSERT_TRUE(waitUntil([&] { return app.title() == fixture_.string() + separator + kTitle; },
                        kPatience))
      << app.title() << "\n" << app.log();
  Screenshot shot;
  app.key("l");
  ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Down");
  ASSERT_TRUE(waitForChange(shot, &shot)) << "Down selected nothing";
  app.key("Return");
  EXPECT_TRUE(waitUntil([&] { return app.title() == "/recorded/top" + separator + kTitle; },
                        kPatience))
      << app.title() << "\n" << app.log();
  EXPECT_NE(app.log().find("Loading directory " + scan.string()), std::string::npos) << app.log();
  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// A drag that begins and ends between two frames turns the view by its
// whole length: turned back by a slow drag of the same length (one frame a
// move), the view is where it started.
TEST_F(EndToEndTest, AQuickDragTurnsTheViewByItsWholeLength) {
  ProgramWindow& app = start({fixture_.string()});
  ASSERT_FALSE(HasFatalFailure());
  const int y = app.height() / 5, x0 = app.width() / 4, x1 = app.width() / 2;
  app.moveMouse(x0, y);
  Screenshot before, turned, back;
  ASSERT_TRUE(centreIs(isFileColour, &before)) << "the tree did not appear\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&before));

  app.drag(x0, y, x1, y, 4, std::chrono::milliseconds(0));  // a quarter turn
  ASSERT_TRUE(waitForChange(before, &turned)) << "the quick drag did not turn the view";
  ASSERT_TRUE(waitForSteadyScreen(&turned));
  app.drag(x1, y, x0, y, 4, std::chrono::milliseconds(150));
  ASSERT_TRUE(waitForChange(turned, &back)) << "the slow drag did not turn the view";
  const int allowed = before.width() * before.height() / 500;
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& s) { return differingPixels(s, before) < allowed; }, &back))
      << "not back where it started: " << differingPixels(back, before) << " pixels differ";

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// Ctrl+A in the chooser's path field selects the whole field, however
// quickly the keys go down and up: the path typed after it replaces all.
TEST_F(EndToEndTest, CtrlAInThePathFieldSelectsAllOfIt) {
  ProgramWindow& app = start();
  ASSERT_FALSE(HasFatalFailure());
  Screenshot shot;
  ASSERT_TRUE(centreIs(isBackground, &shot)) << app.log();
  app.key("l");
  ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Tab");
  ASSERT_TRUE(waitForChange(shot, &shot)) << "Tab did not reach the path field";
  app.type("no-such-folder-at-all");
  ASSERT_TRUE(waitForChange(shot, &shot)) << "the typed text did not arrive";
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("ctrl+a");
  ASSERT_TRUE(waitForChange(shot, &shot)) << "Ctrl+A did not select the field";
  app.type(fixture_.string());
  ASSERT_TRUE(waitForChange(shot, &shot)) << "the typed path did not arrive";
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Return");
  const std::string loading = "Loading directory " + fixture_.string();
  EXPECT_TRUE(waitUntil([&] { return app.log().find(loading) != std::string::npos; }, kPatience))
      << app.log();
}

// Pixels that differ between two screenshots inside [x0, x1) x [y0, y1).
int differingIn(const Screenshot& a, const Screenshot& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
    }
  return n;
}

// A load through the chooser, seen while it runs and cancelled with Escape:
// loaded (the tree came first), cancelled (with the milliseconds from Escape
// to the first screenshot of the empty scene) or neither (a failure noted).
struct CancelledLoad {
  bool cancelled = false, loaded = false;
  // Milliseconds from sending Escape: until xdotool had sent it, until the
  // first screenshot of the empty scene began, until the last one of the load
  // began (-1: none after the key).
  double keyMs = 0.0, emptySceneMs = 0.0, stillLoadingMs = -1.0;
};

class LongLoadTest : public EndToEndTest {
 protected:
  // "Cancel" stands where "Load Directory..." stood while a load runs.
  bool loading(const Screenshot& s) {
    const int w = s.width(), h = s.height();
    return differingIn(s, empty_, w * 2 / 100, h * 88 / 100, w * 20 / 100, h * 98 / 100) > 40;
  }
  // The panel's texts, top left.
  int textsChanged(const Screenshot& a, const Screenshot& b) {
    return differingIn(a, b, 0, 0, std::min(a.width(), 660), std::min(a.height(), 160));
  }
  bool isEmptyScene(const Screenshot& s) {
    return differingPixels(s, empty_) < empty_.width() * empty_.height() / 200;
  }
  void choose(const std::string& folder) {
    Screenshot shot;
    program_->key("l");
    ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser";
    ASSERT_TRUE(waitForSteadyScreen(&shot));
    program_->key("Tab");
    ASSERT_TRUE(waitForChange(shot, &shot)) << "Tab did not reach the path field";
    program_->type(folder);
    ASSERT_TRUE(waitForChange(shot, &shot)) << "the typed path did not arrive";
    ASSERT_TRUE(waitForSteadyScreen(&shot));
    program_->key("Return");
  }
  // Screenshots back to back until test accepts one or the patience ends.
  bool shootUntil(const std::function<bool(const Screenshot&)>& test, Screenshot* shot) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end)
      if (program_->screenshot(shot) && test(*shot)) return true;
    return false;
  }
  CancelledLoad loadAndCancel(const std::string& folder);
  // The program on one core of those the test may use, as on a small
  // machine: its load takes long enough to be seen and cancelled.
  ProgramWindow& startOnOneCore() {
    cpu_set_t all, one;
    if (sched_getaffinity(0, sizeof all, &all) != 0) return start();
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);  // the child inherits it
    ProgramWindow& app = start();
    sched_setaffinity(0, sizeof all, &all);
    return app;
  }

  Screenshot empty_;  // the empty scene with its prompt, past the fade-in
};

CancelledLoad LongLoadTest::loadAndCancel(const std::string& folder) {
  CancelledLoad outcome;
  choose(folder);
  if (HasFatalFailure()) return outcome;
  Screenshot first, shot;
  // The chooser gone, the progress in the panel's texts...
  if (!shootUntil([&](const Screenshot& s) {
        return !isDark(s.at(s.width() / 2, s.height() / 2)) && (loading(s) || !isEmptyScene(s));
      }, &first)) {
    ADD_FAILURE() << "neither the progress nor the tree appeared\n" << program_->log();
    return outcome;
  }
  // ... and changing as the load goes on.
  const bool changed = shootUntil(
      [&](const Screenshot& s) { return !loading(s) || textsChanged(s, first) > 30; }, &shot);
  if (!loading(first) || !changed || !loading(shot)) {
    outcome.loaded = true;
    return outcome;
  }
  auto msSince = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
  };
  const auto escaped = std::chrono::steady_clock::now();
  program_->key("Escape");
  outcome.keyMs = msSince(escaped);
  for (;;) {
    const double startedMs = msSince(escaped);
    if (startedMs > 1000.0 * static_cast<double>(kPatience.count())) {
      ADD_FAILURE() << "Escape did not end the load: " << differingPixels(shot, empty_);
      return outcome;
    }
    if (!program_->screenshot(&shot)) continue;
    if (isEmptyScene(shot)) {
      outcome.cancelled = true;
      outcome.emptySceneMs = startedMs;
      return outcome;
    }
    if (!loading(shot)) {  // the tree came before Escape did
      outcome.loaded = true;
      return outcome;
    }
    outcome.stillLoadingMs = startedMs;
  }
}

// A long load through the chooser shows its progress, changing from frame to
// frame; Escape ends it and leaves the empty scene with its prompt. The time
// from Escape to the screenshot that first shows it is said (the screenshots
// take some 100 ms each). Should the machine read the tree before the test
// could press Escape, the test tries again with a larger one, in a program
// started afresh (the tree read would slow every frame of the next try).
TEST_F(LongLoadTest, ALoadShowsItsProgressAndEscapeLeavesTheEmptyScene) {
  CancelledLoad outcome;
  for (int64_t entries : {250000, 500000}) {
    const std::string tree = (work_ / ("Big" + std::to_string(entries))).string();
    fs::create_directory(tree);
    fixtures::generateTree(tree, entries);
    ProgramWindow& app = startOnOneCore();
    ASSERT_FALSE(HasFatalFailure());
    app.moveMouse(app.width() - 30, app.height() / 5);
    ASSERT_TRUE(centreIs(isBackground, &empty_)) << app.log();
    ASSERT_TRUE(waitForSteadyScreen(&empty_));  // past the fade-in
    outcome = loadAndCancel(tree);
    ASSERT_FALSE(HasFailure());
    if (outcome.cancelled) break;
    ASSERT_TRUE(outcome.loaded);
    std::cout << "[ note ] " << tree << " was read before Escape could cancel it\n";
  }
  ProgramWindow& app = *program_;
  ASSERT_TRUE(outcome.cancelled) << "every tree was read before Escape\n" << app.log();
  std::cout << "[ measured ] Escape sent in " << outcome.keyMs
            << " ms; the empty scene with its prompt was in the screenshot begun "
            << outcome.emptySceneMs << " ms after sending it";
  if (outcome.stillLoadingMs >= 0.0)
    std::cout << " (the one begun at " << outcome.stillLoadingMs << " ms still showed the load)";
  std::cout << "\n";
  RecordProperty("escape_to_empty_scene_ms", static_cast<int>(outcome.emptySceneMs));
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.log().find("LOADING FAILED"), std::string::npos) << app.log();

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// A signal asks the window to close, as "Exit..." does (a second one would
// end the program at once). No input: the window need not be found or focused.
TEST_F(EndToEndTest, SignalClosesTheWindowAsExitDoes) {
  program_ = std::make_unique<ProgramWindow>(ARBOLUX_BINARY, std::vector<std::string>{"--log"},
                                             assets_, work_.string());
  ProgramWindow& app = *program_;
  ASSERT_TRUE(waitUntil([&] { return app.log().find("Fading IN ready!") != std::string::npos; },
                        kPatience))
      << app.log();
  app.signal(SIGTERM);
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// A folder that cannot be loaded is shown in the window, which stays; OK
// (Return) closes the box over the empty scene, and the chooser opens again.
TEST_F(EndToEndTest, AFailedLoadIsShownAndTheChooserOpensAgain) {
  const std::string missing = (work_ / "no-such-dir").string();
  ProgramWindow& app = start({missing});
  ASSERT_FALSE(HasFatalFailure());
  app.moveMouse(app.width() - 30, app.height() / 5);
  Screenshot shot;
  ASSERT_TRUE(centreIs(isDark, &shot)) << "no failure box\n" << app.log();
  EXPECT_NE(app.log().find("LOADING FAILED"), std::string::npos) << app.log();
  EXPECT_TRUE(app.running());

  app.key("Return");
  ASSERT_TRUE(centreIs(isBackground, &shot)) << "the box did not close\n" << app.log();
  app.key("l");
  ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser\n" << app.log();
  app.key("Escape");
  ASSERT_TRUE(centreIs(isBackground, &shot)) << app.log();
  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// The display going away under a running window ends the program with a
// message and status 1 (before, the teardown that Xlib's exit ran could
// wait on the dead connection for ever). The race is tried a few times.
TEST_F(EndToEndTest, ALostDisplayEndsTheProgramWithStatusOne) {
  if (!server_->isPrivate()) GTEST_SKIP() << "only a private X server may be killed";
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      server_.reset();  // gives DISPLAY back before the next server takes it
      server_ = std::make_unique<XServer>();
      ASSERT_TRUE(server_->ready()) << server_->why();
    }
    ProgramWindow& app = start();
    ASSERT_FALSE(HasFatalFailure());
    server_->kill();
    EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(1)) << "attempt " << attempt;
    EXPECT_NE(app.log().find("arbolux: the connection to the X display"), std::string::npos)
        << app.log();
  }
}

// A window larger than the screen is made the screen's size, said once.
TEST_F(EndToEndTest, AWindowLargerThanTheScreenIsMadeToFit) {
  std::istringstream screen(shell("xdotool getdisplaygeometry 2>/dev/null"));
  int screenWidth = 0, screenHeight = 0;
  ASSERT_TRUE(screen >> screenWidth >> screenHeight);
  ProgramWindow& app = start({"--windowed", "--width", "16384", "--height", "16384"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_LE(app.width(), screenWidth);
  EXPECT_LE(app.height(), screenHeight);
  const std::string log = app.log();
  const size_t said = log.find("the window size 16384 x 16384 is more than the screen can show");
  EXPECT_NE(said, std::string::npos) << log;
  EXPECT_EQ(log.find("the window size", said + 1), std::string::npos) << log;
  Screenshot shot;
  EXPECT_TRUE(centreIs(isBackground, &shot)) << log;
  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// On a French keyboard the key in the digit row's second place types "é"
// unshifted; it still presses "2D View", as it does on a US keyboard.
TEST_F(EndToEndTest, TheDigitRowTwoKeyTurnsToThePlanOnAFrenchKeyboard) {
  if (!server_->isPrivate()) GTEST_SKIP() << "the layout is changed on a private X server only";
  if (!toolAvailable("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed";
  ProgramWindow& app = start({fixture_.string()});
  ASSERT_FALSE(HasFatalFailure());
  // While the program is connected: the server goes back to its own layout
  // whenever its last client leaves.
  int status = 0;
  shell("setxkbmap fr >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "the French layout cannot be set on this X server";
  app.moveMouse(app.width() - 30, app.height() / 5);
  Screenshot before, shot;
  ASSERT_TRUE(centreIs(isFileColour, &before)) << "the tree did not appear\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&before));

  app.key("eacute");
  EXPECT_TRUE(waitForChange(before, &shot)) << "the view did not turn";
  // Seen from above, the one file beam still lies under the centre.
  EXPECT_TRUE(waitForSteadyScreen(&shot));
  EXPECT_TRUE(isFileColour(shot.at(shot.width() / 2, shot.height() / 2)));

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// Where the window shows the named folder's own beam in the start view: the
// scene's own pick, in this process, over a view of the window's size.
std::optional<std::pair<int, int>> pixelOfFolder(const std::string& dir, const std::string& name,
                                                 int width, int height) {
  test::FakeHost host(width, height);
  RevivavoDcene scene;
  scene.init(&host);
  if (!scene.loadDirectory(dir)) return std::nullopt;
  std::vector<std::pair<int, int>> hits;
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4) {
      test::viewAndPick(scene, x, y);
      if (scene.selectedNode != FileTree::kNone && scene.files().name(scene.selectedNode) == name)
        hits.push_back({x, y});
    }
  if (hits.empty()) return std::nullopt;
  // The hit nearest the middle of them all: well inside the beam.
  double mx = 0, my = 0;
  for (auto [x, y] : hits) mx += x, my += y;
  mx /= static_cast<double>(hits.size());
  my /= static_cast<double>(hits.size());
  return *std::min_element(hits.begin(), hits.end(), [&](auto a, auto b) {
    return std::hypot(a.first - mx, a.second - my) < std::hypot(b.first - mx, b.second - my);
  });
}

// Pixels that are not background in the rows of the trail (81 % to 86 % of the height).
int trailPixels(const Screenshot& s) {
  return s.count(0, s.height() * 81 / 100, s.width(), s.height() * 86 / 100,
                 [](Rgb c) { return !isBackground(c); });
}
// Pixels of the beams: the view below the panel's texts, above the trail.
int beamPixels(const Screenshot& s) {
  return s.count(0, s.height() * 40 / 100, s.width(), s.height() * 80 / 100,
                 [](Rgb c) { return !isBackground(c); });
}

// Nested holds big.bin and inner, whose own beam (it holds only leaf/L.bin)
// lies across the root's. A double-click on it goes into inner: Back and the
// trail (Nested, inner) appear and the tree is another; Backspace goes back
// to the first picture. The wheel zooms in and out again; F1 and ? show the
// help, Escape and ? close it; an x typed into the chooser's path field is
// text, not "Exit...".
TEST_F(EndToEndTest, GoesIntoAFolderAndBackZoomsWithTheWheelAndShowsTheHelp) {
  const fs::path nested = work_ / "Nested";
  fs::create_directories(nested / "inner" / "leaf");
  std::ofstream(nested / "big.bin", std::ios::binary) << std::string(60 * 1024, 'b');
  std::ofstream(nested / "inner" / "leaf" / "L.bin", std::ios::binary) << std::string(40 * 1024, 'l');
  ProgramWindow& app = start({nested.string()});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(app.title(), fs::canonical(nested).string() + " \u2014 " + kTitle);
  const auto inner = pixelOfFolder(nested.string(), "inner", app.width(), app.height());
  ASSERT_TRUE(inner.has_value()) << "no pixel shows inner's beam";
  const auto [ix, iy] = *inner;

  app.moveMouse(ix, iy);
  Screenshot loaded, shot;
  ASSERT_TRUE(waitForScreen([&](const Screenshot& s) { return whiteInView(s) > 40; }, &loaded))
      << "inner's beam is not framed under the pointer\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&loaded));
  app.doubleClick(ix, iy);
  ASSERT_TRUE(waitForScreen(
      [&](const Screenshot& s) { return trailPixels(s) > trailPixels(loaded) + 400; }, &shot))
      << "no Back and no longer trail: trail pixels " << trailPixels(shot) << " against "
      << trailPixels(loaded) << "\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  EXPECT_GT(differingPixels(shot, loaded), shot.width() * shot.height() / 50) << "the same tree";

  app.key("BackSpace");
  const int allowed = loaded.width() * loaded.height() / 200;
  EXPECT_TRUE(waitForScreen([&](const Screenshot& s) { return differingPixels(s, loaded) < allowed; },
                            &shot))
      << "Back did not give the first picture: " << differingPixels(shot, loaded) << " pixels";

  // Over the background, so that no box comes and goes.
  app.moveMouse(app.width() - 30, app.height() / 5);
  Screenshot before;
  ASSERT_TRUE(waitForScreen([&](const Screenshot& s) { return whiteInView(s) == 0; }, &before));
  ASSERT_TRUE(waitForSteadyScreen(&before));
  app.wheel(3);
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& s) { return beamPixels(s) > beamPixels(before) * 13 / 10; }, &shot))
      << "the wheel did not zoom in: " << beamPixels(shot) << " against " << beamPixels(before);
  app.wheel(-3);
  EXPECT_TRUE(waitForScreen([&](const Screenshot& s) { return differingPixels(s, before) < allowed; },
                            &shot))
      << "the wheel did not zoom out again: " << differingPixels(shot, before) << " pixels";

  for (const char* open : {"F1", "question"}) {
    app.key(open);
    EXPECT_TRUE(centreIs(isDark, &shot)) << open << " showed no help\n" << app.log();
    app.key(std::string(open) == "F1" ? "Escape" : "question");
    EXPECT_TRUE(waitForScreen(
        [&](const Screenshot& s) { return differingPixels(s, before) < allowed; }, &shot))
        << open << ": the help did not close";
  }

  app.key("l");
  ASSERT_TRUE(centreIs(isDark, &shot)) << "L did not open the folder chooser\n" << app.log();
  ASSERT_TRUE(waitForSteadyScreen(&shot));
  app.key("Tab");  // into the path field
  ASSERT_TRUE(waitForChange(shot, &shot)) << "Tab did not reach the path field";
  app.type("x");
  ASSERT_TRUE(waitForChange(shot, &shot)) << "the x did not arrive in the field";
  EXPECT_TRUE(app.running()) << "an x in the path field pressed Exit...";
  EXPECT_TRUE(isDark(shot.at(shot.width() / 2, shot.height() / 2))) << "the chooser closed";
  app.key("Escape");
  EXPECT_TRUE(waitForScreen([&](const Screenshot& s) { return differingPixels(s, before) < allowed; },
                            &shot))
      << "Escape did not close the chooser";
  ASSERT_TRUE(app.running());
  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

// Finds holds big.jpg (60 kB), sub/notes.txt (30 kB) and sub/small.jpg
// (20 kB). A click on the second row of "Largest files" chooses notes.txt:
// its magenta box appears. Ctrl+F and "jpg" fade the other beams and show
// the search line; Escape clears the search and the box stays. "Copy path"
// puts the chosen file's full path on the clipboard and says so below.
TEST_F(EndToEndTest, ChoosesFromTheListSearchesAndCopiesAPath) {
  const fs::path top = work_ / "Finds";
  fs::create_directories(top / "sub");
  std::ofstream(top / "big.jpg", std::ios::binary) << std::string(60 * 1024, 'b');
  std::ofstream(top / "sub" / "notes.txt", std::ios::binary) << std::string(30 * 1024, 'n');
  std::ofstream(top / "sub" / "small.jpg", std::ios::binary) << std::string(20 * 1024, 's');
  ProgramWindow& app = start({top.string()});
  ASSERT_FALSE(HasFatalFailure());
  // The rows' places follow the window's size, as the panel lays them out.
  const float u = static_cast<float>(app.width()) * 0.01f;
  const float v = static_cast<float>(app.height()) * 0.01f;
  const int row = std::clamp((static_cast<int>(80 * v) - 80) / 25, 12, 18);
  const int columnX = static_cast<int>(62 * u), columnW = static_cast<int>(36 * u);
  auto magenta = [](const Screenshot& s) { return s.count(0, 0, s.width(), s.height(), isMagenta); };
  // The search line, at the left at 76 % of the height.
  auto searchLine = [&](const Screenshot& s) {
    return s.count(0, static_cast<int>(76 * v), columnX, static_cast<int>(76 * v) + 24,
                   [](Rgb c) { return c.r < 70 && c.g < 90 && c.b < 140 && c.b > c.r; });
  };

  app.moveMouse(app.width() / 2, app.height() - 10);  // below the view's beams, off the rows
  Screenshot before, shot;
  ASSERT_TRUE(waitForSteadyScreen(&before));
  ASSERT_EQ(magenta(before), 0);
  app.click(columnX + 20, 36 + row + row / 2);
  ASSERT_TRUE(waitForScreen([&](const Screenshot& s) { return magenta(s) > 40; }, &shot))
      << "no magenta box around the file chosen: " << magenta(shot) << "\n" << app.log();
  app.moveMouse(app.width() / 2, app.height() - 10);
  Screenshot chosen;
  ASSERT_TRUE(waitForSteadyScreen(&chosen));

  app.key("ctrl+f");
  app.type("jpg");
  const int viewBottom = static_cast<int>(70 * v);
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& s) {
        return searchLine(s) > 100 &&
               differingIn(s, chosen, 0, 0, columnX, viewBottom) > app.width() * app.height() / 200;
      },
      &shot))
      << "no search line, or the beams did not fade: line " << searchLine(shot) << ", changed "
      << differingIn(shot, chosen, 0, 0, columnX, viewBottom);
  EXPECT_TRUE(app.running()) << "a typed letter reached the panel";
  app.key("Escape");
  const int allowed = chosen.width() * chosen.height() / 200;
  EXPECT_TRUE(waitForScreen([&](const Screenshot& s) { return differingPixels(s, chosen) < allowed; },
                            &shot))
      << "Escape did not clear the search: " << differingPixels(shot, chosen) << " pixels";
  EXPECT_GT(magenta(shot), 40) << "the choice went with the search";

  const int actionsY = 36 + 25 * row + 5;
  app.click(columnX + columnW / 2 + 3 + 20, actionsY + 12);
  const std::string path = fs::canonical(top).string() + "/sub/notes.txt";
  std::optional<std::string> copied;
  EXPECT_TRUE(waitUntil([&] { return (copied = clipboardText()) == path; }, kPatience))
      << "the clipboard holds " << copied.value_or("nothing") << "\n" << app.log();
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& s) {
        return differingIn(s, chosen, columnX, actionsY + 28, app.width(), actionsY + 68) > 50;
      },
      &shot))
      << "the panel does not say what was copied";

  app.key("x");
  EXPECT_EQ(app.waitForExit(kPatience), std::optional<int>(0)) << app.log();
}

}  // namespace
}  // namespace arbolux::e2e
