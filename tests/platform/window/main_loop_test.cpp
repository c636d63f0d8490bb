// The framework on SDL's offscreen driver: device creation, the main loop with
// its callbacks, input translation, resizing, closing and the teardown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/frame_stats.h"
#include "platform/window/framework.h"
#include "platform/window/framework_state.h"
#include "platform/window/framework_synthetic.h"
#include "platform/window/shell.h"
#include "render/device.h"
#include "ui/message.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;

// Everything the callbacks saw, in order.
struct Recorder {
  // One string for each callback, so a test can compare the order across different kinds of
  // callback.
  std::vector<std::string> events;
  std::vector<float> elapsed;
  std::vector<double> times;
  std::vector<Message> messages;
  // The answer acceptableCallback gives; a test sets it to false before it creates the device.
  bool acceptable = true;
  // Runs inside the render callback, where a test posts input or changes the loop's state in the
  // middle of a frame.
  std::function<void(int frame)> onFrame;
  // Raised after onFrame has run, so onFrame gets 0 for the first frame. It goes on counting over
  // several mainLoop calls in one test.
  int frames = 0;
  Device* handed = nullptr;  // the device the created notification handed over
};
// The callbacks capture nothing and reach the current test's record through this pointer. It must
// be set for as long as the framework may still call them.
Recorder* recorder = nullptr;

void note(const std::string& event) { recorder->events.push_back(event); }
std::string size(const SurfaceDesc& d) { return std::to_string(d.width) + "x" + std::to_string(d.height); }

void installCallbacks() {
  setCallbackDeviceCreated([](Device* device, const SurfaceDesc& d, void*) {
    recorder->handed = device;
    note("created " + size(d));
    return 0;
  });
  setCallbackDeviceReset([](Device*, const SurfaceDesc& d, void*) {
    note("reset " + size(d));
    return 0;
  });
  setCallbackDeviceLost([](void*) { note("lost"); });
  setCallbackDeviceDestroyed([](void*) { note("destroyed"); });
  setCallbackKeyboard([](uint32_t vk, bool down, bool alt, void*) {
    note("key " + std::to_string(vk) + (down ? " down" : " up") + (alt ? " alt" : ""));
  });
  setCallbackMouse(
      [](bool l, bool r, bool m, bool s1, bool s2, int wheel, int x, int y, void*) {
        // Held buttons are shown by their letter and others by a dash, then come wheel and
        // position: "mouse L---2 -240 11,21" is left and second side button held, the wheel turned
        // by -240, at 11,21.
        note(std::string("mouse ") + (l ? "L" : "-") + (r ? "R" : "-") + (m ? "M" : "-") +
             (s1 ? "1" : "-") + (s2 ? "2" : "-") + " " + std::to_string(wheel) + " " +
             std::to_string(x) + "," + std::to_string(y));
      },
      true);
  setCallbackMsgProc([](const Message& m, bool* taken, void*) {
    *taken = false;
    // Size changes also come from making the window; the resize test reads the device events.
    if (m.type == Message::Type::Resize) return 0;
    recorder->messages.push_back(m);
    note("message " + std::to_string(static_cast<int>(m.type)));
    return 0;
  });
  setCallbackFrameMove([](Device*, double, float, void*) { note("move"); });
  setCallbackFrameRender([](Device*, double time, float elapsed, void*) {
    note("render");
    recorder->elapsed.push_back(elapsed);
    recorder->times.push_back(time);
    if (recorder->onFrame) recorder->onFrame(recorder->frames);
    ++recorder->frames;
  });
}

// An empty renderer name adds a suffix to the event, so the tests that expect plain "acceptable
// windowed" also prove that the name was filled in before the question was asked.
bool acceptableCallback(const DeviceCaps& caps, bool windowed, void*) {
  note(std::string("acceptable ") + (windowed ? "windowed" : "fullscreen") +
       (caps.renderer.empty() ? " no renderer" : ""));
  return recorder->acceptable;
}

bool modifyCallback(DeviceSettings* settings, const DeviceCaps&, void*) {
  note("modify " + std::to_string(settings->width) + "x" + std::to_string(settings->height));
  return true;
}

// A PNG file has an 8-byte signature, then the header chunk's length and type in 4 bytes each, so
// width is at byte 16 and height at 20, high byte first. A file that can't be read leaves the
// zeros and gives {0, 0}, which no test expects.
std::pair<int, int> pngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto be32 = [&header](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {be32(16), be32(20)};
}

class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    recorder = &recorder_;
    // The process id keeps test processes that run at the same time from writing the same
    // snapshot.
    snapshot_ = fs::temp_directory_path() / ("arbolux-loop-" + std::to_string(getpid()) + ".png");
    run_ = RunConfig{};
    run_.offscreen = true;  // no display needed
    run_.snapshotPath = snapshot_.string();
    run_.frames = 3;
    setRunConfig(run_);
    installCallbacks();
    // The close request outlives a single test, and one left set would end the next loop early.
    clearCloseRequest();
  }
  void TearDown() override {
    // Comes first because losing and destroying the device still calls back into the recorder,
    // which is cleared last. The clock and run configuration are put back for the tests that
    // follow.
    frameworkTeardown();
    setVirtualClock(false);
    setRunConfig({});
    fs::remove(snapshot_);
    recorder = nullptr;
  }
  // Hands over the whole of run_, so a test that changes other fields does so before this call.
  void setFrames(int frames) {
    run_.frames = frames;
    setRunConfig(run_);
  }
  // Init, window and a device of the given size.
  void open(int width = 320, int height = 200) {
    ASSERT_TRUE(frameworkInit(true, false, false, true));
    ASSERT_TRUE(createWindow("test window"));
    ASSERT_EQ(createDevice(true, width, height, acceptableCallback, modifyCallback), 0);
    // Drops the events of the creation, so a test that calls open sees only what its own steps
    // cause. The handed device is kept.
    recorder_.events.clear();
  }
  std::vector<std::string> eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : recorder_.events) {
      // Searching backwards from position 0 can match only at the start, so this is a plain prefix
      // test.
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }

  Recorder recorder_;
  fs::path snapshot_;
  RunConfig run_;
};

// The order matters: the device is judged first, its settings may then be changed, and only then
// is it created and reset. Both notifications carry the final size.
TEST_F(MainLoopTest, DeviceCreationDecidesThenNotifiesWithTheSize) {
  ASSERT_TRUE(frameworkInit(true, false, false, true));
  ASSERT_TRUE(createWindow("test window"));
  ASSERT_EQ(createDevice(true, 320, 200, acceptableCallback, modifyCallback), 0);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"acceptable windowed", "modify 320x200",
                                                        "created 320x200", "reset 320x200"}));
  ASSERT_NE(getDevice(), nullptr);
  EXPECT_EQ(recorder_.handed, getDevice());
  EXPECT_EQ(backBufferSize().width, 320);
  EXPECT_EQ(backBufferSize().height, 200);
  EXPECT_TRUE(hasWindow());
}

TEST_F(MainLoopTest, NoSuggestedSizeGivesTheDefault) {
  ASSERT_TRUE(frameworkInit(true, false, false, true));
  ASSERT_EQ(createDevice(true, 0, 0, acceptableCallback, modifyCallback), 0);
  EXPECT_EQ(backBufferSize().width, 1024);
  EXPECT_EQ(backBufferSize().height, 768);
}

// A refusal stops the creation before the settings are offered for change, so "acceptable
// windowed" stays the only event.
TEST_F(MainLoopTest, UnacceptableDeviceIsNotCreated) {
  recorder_.acceptable = false;
  ASSERT_TRUE(frameworkInit(true, false, false, true));
  EXPECT_NE(createDevice(true, 320, 200, acceptableCallback, modifyCallback), 0);
  EXPECT_EQ(recorder_.events, std::vector<std::string>{"acceptable windowed"});
  EXPECT_EQ(getDevice(), nullptr);
  EXPECT_EQ(recorder_.handed, nullptr);
  EXPECT_EQ(mainLoop(), 1) << "no loop without a device";
}

TEST_F(MainLoopTest, ScriptedRunPlaysItsFramesOnTheVirtualClockAndWritesTheSnapshot) {
  // A scripted pointer is sent anew at the start of each frame, even when it rests, so each frame
  // gives the same three events.
  run_.pointer = std::pair{7, 9};
  setFrames(4);
  open();
  EXPECT_TRUE(virtualClock());
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_EQ(getExitCode(), 0);
  const std::vector<std::string> frame = {"mouse ----- 0 7,9", "move", "render"};
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(recorder_.events, expected);
  // Compared exactly, since the virtual clock steps by a sixtieth whatever the real time was. From
  // the first to the fourth frame that makes three steps, 0.05 s.
  for (float e : recorder_.elapsed) EXPECT_EQ(e, 1.0f / 60.0f);
  ASSERT_EQ(recorder_.times.size(), 4u);
  EXPECT_NEAR(recorder_.times[3] - recorder_.times[0], 3.0 / 60.0, 1e-9);
  EXPECT_TRUE(snapshotWritten());
  EXPECT_EQ(pngSize(snapshot_), (std::pair<int, int>{320, 200}));
}

// The first frame is at the start and the last at the end, so 4 frames make 3 steps. Frame 1 is at
// -61 / 3 = -20.3, rounded to -20, and frame 2 at -40.7, rounded to -41.
TEST_F(MainLoopTest, ThePointerMovesAlongItsLineOverTheFrames) {
  run_.pointer = std::pair{0, 0};
  run_.pointerTo = std::pair{30, -61};
  setFrames(4);
  open();
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_EQ(eventsStartingWith("mouse"),
            (std::vector<std::string>{"mouse ----- 0 0,0", "mouse ----- 0 10,-20",
                                      "mouse ----- 0 20,-41", "mouse ----- 0 30,-61"}));
  // Without a number of frames the line takes a second of frames at 60 a second.
  RunConfig window;
  window.pointer = std::pair{0, 0};
  window.pointerTo = std::pair{59, 118};
  // 60 frames make 59 steps, so frame 1 has gone 1/59 of (59, 118), which is (1, 2). Past the end
  // of the line the pointer stays at its last place.
  EXPECT_EQ(scriptedPointerAt(window, 1), (std::pair<int, int>{1, 2}));
  EXPECT_EQ(scriptedPointerAt(window, kPointerLineFrames - 1), (std::pair<int, int>{59, 118}));
  EXPECT_EQ(scriptedPointerAt(window, 1000), (std::pair<int, int>{59, 118}));
}

TEST_F(MainLoopTest, StatisticsTakeOneSampleAFrame) {
  run_.stats = true;
  setFrames(5);
  open();
  // The statistics are shared by the whole process; samples from before would spoil the count, and
  // the clear at the end leaves none behind.
  frameStats().clear();
  recorder_.onFrame = [](int) { frameStats().addPickTime(2.5); };
  EXPECT_EQ(mainLoop(), 0);
  ASSERT_EQ(frameStats().samples().size(), 5u);
  for (const FrameSample& sample : frameStats().samples()) {
    EXPECT_GT(sample.wallMs, 0.0);
    EXPECT_GE(sample.cpuMs, 0.0);
    EXPECT_EQ(sample.pickUs, 2.5);
  }
  // The summary counts 4 frames although 5 samples were stored, so the number in the line is not
  // the size of the list.
  EXPECT_EQ(frameStats().line().rfind("frames 4, median ", 0), 0u) << frameStats().line();
  frameStats().clear();
}

// Frames marked waiting (a load's progress) neither count toward --frames
// nor move the virtual clock: the counted frames read the times they would
// read without them, and the snapshot is of the last counted frame.
TEST_F(MainLoopTest, WaitingFramesDoNotCountNorMoveTheVirtualClock) {
  setFrames(3);
  open();
  std::vector<int64_t> counts;
  recorder_.onFrame = [&](int frame) {
    counts.push_back(queryPerformanceCounter());
    // The mark is made inside the frame and holds back the step after it. Frames 1 to 4 are
    // marked, so frames 2 to 5 read the time of frame 1, and only frame 6 moves on, to two
    // sixtieths after frame 0.
    if (frame >= 1 && frame <= 4) markWaitingFrame();
  };
  EXPECT_EQ(mainLoop(), 0);
  ASSERT_EQ(counts.size(), 7u) << "three counted frames, four waiting ones";
  const double sixtieth = static_cast<double>(queryPerformanceFrequency()) / 60.0;
  for (int frame = 2; frame <= 5; ++frame) EXPECT_EQ(counts[frame], counts[1]) << frame;
  EXPECT_NEAR(static_cast<double>(counts[1] - counts[0]), sixtieth, 1.0);
  EXPECT_NEAR(static_cast<double>(counts[6] - counts[0]), 2 * sixtieth, 1.0);
  EXPECT_TRUE(snapshotWritten());
}

// The K-th waiting frame ends the run as its last frame would, with its
// snapshot; counted frames before it are not waiting ones. Frames marked so
// are kept apart by the interval asked for (looked at from inside the frame,
// after the events were taken, so by at least half of it here).
TEST_F(MainLoopTest, TheKthWaitingFrameEndsTheRunAndFramesKeepTheirInterval) {
  // Frames 0, 2 and 3 are marked, and the third mark ends the run after four frames. The limit of
  // 100 counted frames is far enough off not to end it first.
  run_.waitingFrames = 3;
  setFrames(100);
  open();
  std::vector<std::chrono::steady_clock::time_point> starts;
  recorder_.onFrame = [&](int frame) {
    starts.push_back(std::chrono::steady_clock::now());
    setFrameInterval(0.05);
    if (frame != 1) markWaitingFrame();
  };
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_EQ(recorder_.frames, 4) << "waiting, counted, waiting, waiting";
  EXPECT_TRUE(snapshotWritten());
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(starts[i] - starts[i - 1], std::chrono::milliseconds(25)) << i;
}

TEST_F(MainLoopTest, InputReachesItsCallbackBeforeTheMessageCallback) {
  setFrames(1);
  open();
  // The whole queue is taken before the one frame moves and renders, so these events all come
  // ahead of "move" in the order they were posted.
  postKeyEvent("A", true);
  // The last argument marks an automatic repeat. The key callback can't tell it from the first
  // press; only the message carries the flag.
  postKeyEvent("A", true, false, true);
  postKeyEvent("A", false);
  postKeyEvent("F2", true, true);
  postKeyEvent("AudioMute", true);  // no virtual-key code: dropped
  postMouseMotionEvent(30, 40);
  postMouseButtonEvent(Message::Left, true, 10, 20);
  postMouseButtonEvent(Message::Side2, true, 11, 21);
  // The event has no position of its own, so the callback reports the last one, 11,21. Two notches
  // towards the user give -2 * 120 = -240.
  postMouseWheelEvent(-2);
  postMouseButtonEvent(Message::Left, false, 12, 22);
  postTextEvent("\xC3\xA9");
  EXPECT_EQ(mainLoop(), 0);
  // The numbers after "message" are the values of Message::Type, and 65 and 113 are the key codes
  // of A and F2. Text has no callback of its own here, so "message 6" stands alone.
  const std::vector<std::string> expected = {
      "key 65 down", "message 0", "key 65 down", "message 0", "key 65 up", "message 1",
      "key 113 down alt", "message 0",
      "mouse ----- 0 30,40", "message 2",
      "mouse L---- 0 10,20", "message 3",
      "mouse L---2 0 11,21", "message 3",
      "mouse L---2 -240 11,21", "message 5",
      "mouse ----2 0 12,22", "message 4",
      "message 6", "move", "render"};
  EXPECT_EQ(recorder_.events, expected);
  // Eleven events were posted and one had no key code, which leaves ten. The indexes below follow
  // the order of posting without the dropped one.
  ASSERT_EQ(recorder_.messages.size(), 10u);
  EXPECT_TRUE(recorder_.messages[1].repeat);
  EXPECT_FALSE(recorder_.messages[0].repeat);
  EXPECT_TRUE(recorder_.messages[3].alt);
  EXPECT_EQ(recorder_.messages[6].button, Message::Side2);
  EXPECT_EQ(recorder_.messages[7].wheelDelta, -240);
  EXPECT_EQ(recorder_.messages[9].text, "\xC3\xA9");
}

TEST_F(MainLoopTest, ClosingEndsTheLoopWithCodeZero) {
  setFrames(100);
  open();
  // Posted before the loop starts, so it ends the loop before any frame is drawn, and no snapshot
  // is written.
  postQuitEvent();
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_EQ(recorder_.frames, 0);
  EXPECT_FALSE(snapshotWritten());
  EXPECT_EQ(eventsStartingWith("message"), std::vector<std::string>{"message 7"});

  // The second loop runs on the same device. The first one drew nothing, so the frame numbers
  // still start at 0 and number 1 is the second frame.
  recorder_.onFrame = [](int frame) {
    if (frame == 1) requestClose();
  };
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_EQ(recorder_.frames, 2) << "the frame that asked to close still ends";
  // The loop takes the request back when it ends, so a later loop would not stop at once.
  EXPECT_FALSE(closeRequested());
}

TEST_F(MainLoopTest, ResizeRunsLostThenResetWithTheNewSize) {
  setFrames(3);
  open();
  // The change is asked for while frame 0 is being drawn. That frame ends at the old size, and the
  // device is lost and reset once before frame 1.
  recorder_.onFrame = [](int frame) {
    if (frame == 0) resizeWindow(400, 300);
  };
  EXPECT_EQ(mainLoop(), 0);
  const std::vector<std::string> device = eventsStartingWith("lost");
  EXPECT_EQ(device.size(), 1u);
  std::vector<std::string> order;
  for (const auto& e : recorder_.events) {
    if (e == "lost" || e.rfind("reset", 0) == 0 || e == "render") order.push_back(e);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"render", "lost", "reset 400x300", "render",
                                             "render"}));
  EXPECT_EQ(backBufferSize().width, 400);
  EXPECT_EQ(backBufferSize().height, 300);
  // The snapshot comes from the last frame, so it has the new size too.
  EXPECT_EQ(pngSize(snapshot_), (std::pair<int, int>{400, 300}));
}

TEST_F(MainLoopTest, ModalLoopTakesTheMessagesUntilItsFrameSaysStop) {
  setFrames(1);
  open();
  std::vector<Message::Type> modalMessages;
  int modalFrames = 0;
  bool modalResult = false;
  // The modal loop runs nested in the render callback of the only frame. The key is posted first,
  // so it is waiting when the modal loop begins and goes to the handler below, not to the key
  // callback.
  recorder_.onFrame = [&](int) {
    postKeyEvent("Escape", true);
    modalResult = runModal(
        [&](const Message& m) {
          modalMessages.push_back(m.type);
          return true;
        },
        [&](float elapsed) {
          EXPECT_EQ(elapsed, 1.0f / 60.0f);
          // True asks for another frame. The third call gives 3 < 3, which is false, and ends the
          // modal loop; the outer loop then finishes its one frame.
          return ++modalFrames < 3;
        });
  };
  EXPECT_EQ(mainLoop(), 0);
  EXPECT_TRUE(modalResult);
  EXPECT_EQ(modalFrames, 3);
  EXPECT_EQ(modalMessages, std::vector<Message::Type>{Message::Type::KeyDown});
  EXPECT_TRUE(eventsStartingWith("key").empty()) << "the modal loop owns its input";
}

// Posts events from another thread after a pause each, as a user would.
class LaterInput {
 public:
  // The thread owns the steps and starts at once. It sleeps 200 ms before each one, so the second
  // step comes about 400 ms after the start, while mainLoop runs on the test's own thread.
  explicit LaterInput(std::vector<std::function<void()>> steps)
      : thread_([steps = std::move(steps)] {
          for (const auto& step : steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            step();
          }
        }) {}
  // Waits until the last step has been posted, so no event can slip into the next test.
  ~LaterInput() { thread_.join(); }

 private:
  std::thread thread_;
};

// Not a scripted run: the loop waits for input between frames.
class WindowLoopTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    // The base class has asked for 3 frames and a snapshot; without both, the loop runs on the
    // real clock until it is told to end. It stays offscreen.
    run_.frames.reset();
    run_.snapshotPath.clear();
    setRunConfig(run_);
  }
};

TEST_F(WindowLoopTest, AWindowAtRestDrawsAFrameOnlyForInput) {
  open();
  ASSERT_FALSE(virtualClock());
  {
    // The inner block ends only when the thread has joined, so the checks below it run after all
    // three steps. The quit event ends the loop without another frame.
    LaterInput input({[] { postKeyEvent("A", true); }, [] { postKeyEvent("A", false); },
                      [] { postQuitEvent(); }});
    EXPECT_EQ(mainLoop(), 0);
  }
  EXPECT_EQ(recorder_.frames, 3) << "the first frame and one for each key";
  ASSERT_EQ(recorder_.elapsed.size(), 3u);
  // A frame after a rest moves on as one frame at 60 a second would.
  EXPECT_LE(recorder_.elapsed[1], 1.0f / 60.0f);
  EXPECT_LE(recorder_.elapsed[2], 1.0f / 60.0f);
}

TEST_F(WindowLoopTest, AFrameThatAsksForTheNextGetsItWithoutInput) {
  open();
  recorder_.onFrame = [](int frame) {
    // Frames 0 to 3 each ask for one more, by turns at once and after a sixtieth of a second. That
    // takes little of the 200 ms before the quit event, so the fifth frame is followed by a real
    // rest.
    if (frame < 4) requestFrame(frame % 2 == 0 ? 0.0 : 1.0 / 60.0);
  };
  {
    LaterInput input({[] { postQuitEvent(); }});
    EXPECT_EQ(mainLoop(), 0);
  }
  EXPECT_EQ(recorder_.frames, 5) << "four frames asked for, then a rest until the end";
}

TEST_F(WindowLoopTest, ACloseRequestEndsAWaitForInput) {
  open();
  {
    // This sets the request from another thread and posts no input itself, so the request has to
    // wake the waiting loop. The loop ends without drawing again.
    LaterInput input({[] { requestClose(); }});
    EXPECT_EQ(mainLoop(), 0);
  }
  EXPECT_EQ(recorder_.frames, 1);
  EXPECT_FALSE(closeRequested());
}

TEST_F(WindowLoopTest, AModalLoopWithNothingToDoWaitsForInput) {
  open();
  int modalFrames = 0;
  // Kept outside the callback so that the thread outlives the frame that starts it. Escape ends
  // the modal loop after 200 ms, and the quit event ends the main loop 200 ms later.
  std::unique_ptr<LaterInput> input;
  recorder_.onFrame = [&](int frame) {
    if (frame > 0) return;
    input = std::make_unique<LaterInput>(std::vector<std::function<void()>>{
        [] { postKeyEvent("Escape", true); }, [] { postQuitEvent(); }});
    bool escaped = false;
    runModal(
        [&](const Message& m) {
          escaped = escaped || (m.type == Message::Type::KeyDown && m.virtualKey == VK_ESCAPE);
          return true;
        },
        [&](float) {
          ++modalFrames;
          // The frame callback runs on until the message handler has seen Escape, so the frame
          // drawn for that key is the last.
          return !escaped;
        },
        [] { return false; }, 60.0);
  };
  EXPECT_EQ(mainLoop(), 0);
  input.reset();
  // The first frame and the one for the key; a loaded X server may still
  // send a window event of the opening (each wakes one frame). A loop that
  // does not wait draws hundreds in the 200 ms before the key.
  EXPECT_GE(modalFrames, 2);
  EXPECT_LE(modalFrames, 4) << "the first frame, the one for the key, late window events";
}

TEST_F(MainLoopTest, TeardownLosesAndDestroysTheDeviceOnce) {
  open();
  // The second call finds no device and adds no events, which the fixture relies on, as its
  // TearDown calls this once more.
  frameworkTeardown();
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"lost", "destroyed"}));
  EXPECT_EQ(getDevice(), nullptr);
  EXPECT_FALSE(hasWindow());
  frameworkTeardown();
  EXPECT_EQ(recorder_.events.size(), 2u);
}

}  // namespace
}  // namespace arbolux
