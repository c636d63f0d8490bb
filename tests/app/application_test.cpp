/*
 * Drives an Application the way a window framework would, through device, keyboard, mouse and
 * frame calls, and checks the outcome by its getters and by the strings a NullDevice records.
 * Order and number of calls are what is compared, not pixels. The fixture gives each test a
 * temporary working directory holding a small fader effect, a captured log and an offscreen
 * configuration, and undoes this afterwards. Tests that draw hand over the device first, then set
 * the size, add or init scenes, and only then render, because the first frame sets up the fader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "base/log.h"
#include "engine/scene.h"
#include "platform/window/framework.h"
#include "render/null_device.h"
#include "tests/support/gate.h"

namespace arbolux {
namespace {

// A scene that notes its renders in the device's call list and shows its input state.
class FakeScene : public Scene {
 public:
  FakeScene(std::string name, NullDevice* device) : name_(std::move(name)), device_(device) {}
  // Writing into the device's own list places the scene's render among the clears and draws, so
  // one ordered search covers both.
  void render(float elapsedSeconds) override {
    device_->calls.push_back("render " + name_);
    lastElapsed = elapsedSeconds;
  }
  bool key(uint32_t vk) const { return keys_[vk]; }
  int mouseX() const { return mouseX_; }
  bool mouseRight() const { return mouseRight_; }
  // Negative until the first render, so a frame with an elapsed time of 0 still differs from no
  // frame.
  float lastElapsed = -1.0f;

 private:
  std::string name_;
  NullDevice* device_;
};

// The technique name fade and the uniform alpha must stay as they are: the expected call strings
// below name both.
constexpr const char* kEffect =
    "technique fade\npass\nvertex\n#version 330 core\nvoid main() {}\n"
    "fragment\n#version 330 core\nuniform float alpha;\nvoid main() {}\nend\n";

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/arbolux-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // The file name is relative, so the directory must have been changed already; the temporary
    // stream closes at the end of the statement, which puts the text on disk before a test reads
    // it.
    std::ofstream("sceneFader.fx") << kEffect;
    // The sink holds this fixture's address, so TearDown has to take it away before the fixture is
    // destroyed.
    setLogSink([this](const std::string& m) { logged_.push_back(m); });
    RunConfig offscreen;  // message boxes go to stderr
    offscreen.offscreen = true;
    setRunConfig(offscreen);
  }
  void TearDown() override {
    setLogSink({});
    setRunConfig({});
    // Leaves the temporary directory before removing it, so the process is not left in a working
    // directory that no longer exists.
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(dir_);
  }

  // Index of each expected call in order, failing when one is missing.
  void expectInOrder(const std::vector<std::string>& expected) {
    // The position is kept between expected calls, and other calls may lie in between. With clear,
    // x, render a recorded and clear, render a expected, it goes from 0 to 1, skips x, matches at
    // 2 and ends at 3.
    size_t at = 0;
    for (const std::string& call : expected) {
      while (at < device_.calls.size() && device_.calls[at] != call) ++at;
      ASSERT_LT(at, device_.calls.size()) << "missing or out of order: " << call << "\n"
                                           << testing::PrintToString(device_.calls);
      // Steps past the match, so one recorded call cannot satisfy two equal expectations.
      ++at;
    }
  }
  size_t count(const std::string& call) const {
    return static_cast<size_t>(std::count(device_.calls.begin(), device_.calls.end(), call));
  }

  std::string dir_;
  std::filesystem::path previousDir_;
  NullDevice device_{1024, 768};
  std::vector<std::string> logged_;
};

// An application that the framework has handed the test's device, as at start-up.
struct HandedApplication : Application {
  explicit HandedApplication(NullDevice& device) {
    onCreateDevice(&device, SurfaceDesc{1024, 768}, nullptr);
  }
};

TEST_F(ApplicationTest, FirstSceneAddedBecomesCurrentForGood) {
  Application app;
  FakeScene a("a", &device_), b("b", &device_);
  EXPECT_EQ(app.getCurrentScene(), nullptr);
  EXPECT_TRUE(app.isFaderPending());
  app.addScene(&a);
  app.addScene(&b);
  EXPECT_EQ(app.getCurrentScene(), &a);
  EXPECT_EQ(app.getScenes(), (std::vector<Scene*>{&a, &b}));
}

TEST_F(ApplicationTest, InitRegistersTheBeamTreeSceneActiveAndCurrent) {
  HandedApplication app(device_);
  app.setSize(640, 480);
  // Switched off first, so that finding the scene active below shows init's doing and not a
  // default.
  app.getRevivavoDcene().setActive(false);
  app.init();
  EXPECT_EQ(app.getCurrentScene(), &app.getRevivavoDcene());
  EXPECT_TRUE(app.getRevivavoDcene().isActive());
  ASSERT_NE(app.getRevivavoDcene().getSceneTexture(), nullptr);
  EXPECT_EQ(app.getRevivavoDcene().getSceneTexture()->width(), 640);
}

TEST_F(ApplicationTest, InputGoesToTheCurrentSceneOnly) {
  Application app;
  FakeScene a("a", &device_), b("b", &device_);
  app.onKeyboard('L', true, false, nullptr);  // no scene yet: nothing happens
  app.addScene(&a);
  app.addScene(&b);
  app.onKeyboard('L', true, true, nullptr);  // with Alt: the same
  app.onMouse(false, true, false, false, false, 0, 321, 12);
  EXPECT_TRUE(a.key('L'));
  EXPECT_FALSE(b.key('L'));
  EXPECT_EQ(a.mouseX(), 321);
  EXPECT_TRUE(a.mouseRight());
  app.onKeyboard('L', false, false, nullptr);
  EXPECT_FALSE(a.key('L'));
}

TEST_F(ApplicationTest, F2LogsTheFrameRateOnPressOnly) {
  Application app;
  FakeScene a("a", &device_);
  app.addScene(&a);
  app.onKeyboard(VK_F2, true, false, nullptr);
  ASSERT_EQ(logged_.size(), 1u);
  // Searching backwards from position 0 can match only there, which makes this a test for the
  // prefix.
  EXPECT_EQ(logged_[0].rfind("FPS: ", 0), 0u);
  EXPECT_NE(logged_[0].find('.'), std::string::npos) << "printed as %f: " << logged_[0];
  EXPECT_TRUE(a.key(VK_F2));
  app.onKeyboard(VK_F2, false, false, nullptr);
  EXPECT_EQ(logged_.size(), 1u);
  EXPECT_FALSE(a.key(VK_F2));
}

TEST_F(ApplicationTest, FrameClearsRendersEverySceneThenBlendsTheActiveOnes) {
  HandedApplication app(device_);
  FakeScene a("a", &device_), b("b", &device_);
  app.setSize(1024, 768);
  a.init(&app);
  b.init(&app);
  app.addScene(&a);
  app.addScene(&b);
  b.setActive(false);
  // Drops what init recorded; the effect's creation is still expected below because it happens
  // within the frame.
  device_.calls.clear();
  app.renderFrame(0.25f);
  EXPECT_EQ(a.lastElapsed, 0.25f);
  EXPECT_EQ(b.lastElapsed, 0.25f) << "an inactive scene is still asked to render";
  ASSERT_NE(app.getFaderEffect(), nullptr);
  // States 27, 7 and 14 are changed before the draw and set to the opposite value after it, so the
  // blend does not leak into the next frame's scenes.
  expectInOrder({"createEffectFromFile sceneFader.fx", "clear", "render a", "render b",
                 "setRenderTarget 0", "setTransform 256", "setRenderState 27 1",
                 "setRenderState 7 0", "setRenderState 14 0", "setRenderState 20 7",
                 "setRenderState 19 5", "effect.setFloat alpha 1",
                 "effect.setTexture sceneRendering texture", "effect.setTechnique fade",
                 "effect.beginPass 0", "drawSubset 0", "effect.endPass", "setRenderState 14 1", "setRenderState 7 1", "setRenderState 27 0"});
  EXPECT_EQ(count("drawSubset 0"), 1u) << "only the active scene is blended";
  ASSERT_FALSE(device_.clears.empty());
  EXPECT_EQ(device_.clears.front(), 0u);
}

TEST_F(ApplicationTest, OnlyTheFirstFrameSetsUpTheFaderAndTheFadeIn) {
  HandedApplication app(device_);
  app.setSize(1024, 768);
  app.init();
  RevivavoDcene& scene = app.getRevivavoDcene();
  int64_t now = 0;
  setFrameCounter({[&now] { return now; }, [] { return int64_t{1000}; }});
  app.renderFrame(0.016f);
  EXPECT_FALSE(app.isFaderPending());
  EXPECT_EQ(scene.getAlpha(), 0.0f) << "the fade starts from black";
  for (int i = 0; i < 3; ++i) {
    now += 10;
    app.renderFrame(0.01f);
  }
  // The counter refers to the local variable now, so it is replaced before that goes out of scope.
  setFrameCounter({});
  EXPECT_EQ(count("createEffectFromFile sceneFader.fx"), 1u);
  EXPECT_GT(scene.getAlpha(), 0.0f);
  EXPECT_LT(scene.getAlpha(), 1.0f);
}

// DIR loads from the first frame on; the frames of its load show the
// progress at full opacity while the fade-in waits at black, and --view 2d
// acts on the frame the tree appears, where the fade begins.
TEST_F(ApplicationTest, DirsLoadFramesShowAtFullOpacityAndTheSwitchesWaitForTheTree) {
  // The options outlive the test, so they are put back at its end for the tests that follow.
  const Options saved = options();
  mutableOptions() = Options{};
  mutableOptions().directory = "/data/top";
  mutableOptions().view2d = true;
  HandedApplication app(device_);
  app.setSize(1024, 768);
  app.init();
  RevivavoDcene& scene = app.getRevivavoDcene();
  // Holds the scan after its top folder is entered, so the load cannot finish during the three
  // frames checked first.
  fixtures::Gate proceed;
  scene.setLoadScan([&](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    ScanSink::Folder top = sink.folderEntered(nullptr, "top", {});
    proceed.waitFor(1);
    sink.file(top, "a", EntryStat{4096});
    sink.folderLeft(top);
    return true;
  });
  for (int frame = 0; frame < 3; ++frame) {
    device_.calls.clear();
    app.renderFrame(1.0f / 60.0f);
    EXPECT_TRUE(scene.loadRunning());
    EXPECT_EQ(count("effect.setFloat alpha 1"), 1u) << frame;
    EXPECT_EQ(scene.getAlpha(), 0.0f) << frame;
    // Still -60 degrees in radians; the 2d view's -90 degrees is expected only once the tree is
    // there.
    EXPECT_EQ(scene.view.targetYaw, -1.0471976f) << frame;
  }
  proceed.open(1);
  while (!scene.hasTree()) {
    // Cleared each round, so the count after the loop covers just the frame in which the tree
    // appeared.
    device_.calls.clear();
    app.renderFrame(1.0f / 60.0f);
  }
  mutableOptions() = saved;
  EXPECT_EQ(scene.view.targetYaw, -1.5707964f);
  EXPECT_EQ(count("effect.setFloat alpha 0"), 1u);
  EXPECT_FALSE(scene.isFirstFrame());
}

TEST_F(ApplicationTest, DeviceResetFollowsTheBackBufferAndTakesItAgain) {
  HandedApplication app(device_);
  FakeScene a("a", &device_);
  app.setSize(1024, 768);
  a.init(&app);
  app.addScene(&a);
  app.renderFrame(0.0f);
  ASSERT_NE(app.getBackBuffer(), nullptr);
  Effect* effect = app.getFaderEffect();

  // Losing the device gives up the back buffer but keeps the effect; only destroying the device,
  // further down, drops both.
  app.onLostDevice(nullptr);
  EXPECT_EQ(app.getBackBuffer(), nullptr);
  app.onResetDevice(&device_, SurfaceDesc{800, 600}, nullptr);
  EXPECT_EQ(app.getWidth(), 800);
  EXPECT_EQ(app.getHeight(), 600);
  EXPECT_NE(app.getBackBuffer(), nullptr);
  EXPECT_EQ(app.getFaderEffect(), effect) << "the effect survives a reset";

  app.onLostDevice(nullptr);
  app.onDestroyDevice(nullptr);
  EXPECT_EQ(app.getFaderEffect(), nullptr);
  // A frame has been rendered before, so the reset itself makes the effect again, without waiting
  // for another frame.
  app.onResetDevice(&device_, SurfaceDesc{640, 480}, nullptr);
  EXPECT_NE(app.getFaderEffect(), nullptr) << "a new device gets a new effect";
  device_.calls.clear();
  app.renderFrame(0.0f);
  EXPECT_EQ(count("drawSubset 0"), 1u);
}

// Until a frame has been rendered, creating and resetting the device both succeed with 0 but
// neither fetch the back buffer nor load the effect.
TEST_F(ApplicationTest, DeviceEventsBeforeTheFirstFrameTakeNothing) {
  Application app;
  EXPECT_EQ(app.onCreateDevice(&device_, SurfaceDesc{1024, 768}, nullptr), 0);
  EXPECT_EQ(app.onResetDevice(&device_, SurfaceDesc{1024, 768}, nullptr), 0);
  EXPECT_EQ(app.getBackBuffer(), nullptr);
  EXPECT_EQ(app.getFaderEffect(), nullptr);
  EXPECT_EQ(count("createEffectFromFile sceneFader.fx"), 0u);
}

TEST_F(ApplicationTest, BrokenFaderEffectEndsTheProcessWithMinusOne) {
  std::ofstream("sceneFader.fx") << "technique fade\npass\nnonsense\n";
  // The statement runs in a child process whose stderr is matched, so the log is sent there
  // instead of to the fixture's list. An exit status keeps only the low eight bits, which turns -1
  // into 255.
  EXPECT_EXIT(
      {
        setLogSink([](const std::string& m) { std::fprintf(stderr, "log: %s\n", m.c_str()); });
        HandedApplication app(device_);
        app.renderFrame(0.0f);
      },
      testing::ExitedWithCode(255),
      "\\.fx Compilation Error: sceneFader\\.fx.*log: Fehler beim Erzeugen des FadeEffektes!!!!");
}

}  // namespace
}  // namespace arbolux
