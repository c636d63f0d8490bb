/*
 * Checks the device decisions as plain functions, then the framework callbacks that use them and
 * that forward input, device and frame events. The decision tests start from a default DeviceCaps,
 * change it and compare the answers with a table or a fixed value. The callbacks are free
 * functions that find the application, resource manager and panel through setCallbackTargets, so
 * the forwarding fixture registers these before a test body runs. The targets, the log sink and
 * settings() outlast a single test, so what is set in them here is put back or cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/callbacks.h"
#include "app/settings.h"
#include "base/log.h"
#include "platform/imgui/dialog_resource_manager.h"
#include "render/null_device.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

// A null change gives the default capabilities, which the tables below use as the full device. The
// parameter is a plain function pointer, so the lambdas passed in may not capture anything.
DeviceCaps capsWith(void (*change)(DeviceCaps&)) {
  DeviceCaps caps;
  if (change) change(caps);
  return caps;
}

TEST(DeviceDecisions, WithoutShadersEveryDeviceIsAcceptedAndLeftAlone) {
  DeviceCaps bare;
  bare.postPixelShaderBlending = bare.cubeTextures = bare.floatCubeRenderTargets = false;
  bare.depth16 = bare.depthStencilMatch = bare.hardwareTransformAndLight = false;
  bare.pixelShaderVersion = bare.vertexShaderVersion = 0;
  EXPECT_TRUE(deviceAcceptable(bare, false));
  DeviceSettings s;
  // A marker value: if modifySettings wrote any flags while shaders are off, the comparison below
  // would no longer find it.
  s.behaviorFlags = 0x1234;
  modifySettings(&s, bare, false);
  EXPECT_EQ(s.behaviorFlags, 0x1234u);
}

TEST(DeviceDecisions, WithShadersEachMissingCapabilityRejects) {
  struct Case {
    const char* name;
    void (*change)(DeviceCaps&);
    bool acceptable;
  };
  // Each row after the first changes one capability of the full device, so a failing row points at
  // one check. The pixel shader rows pin the limit: 0x0100 is refused and 0x0101 is accepted.
  // Missing hardware transform is no reason to refuse, because the next test expects software
  // vertex processing for it.
  const Case cases[] = {
      {"full device", nullptr, true},
      {"no blending after the pixel shader", [](DeviceCaps& c) { c.postPixelShaderBlending = false; }, false},
      {"no cube textures", [](DeviceCaps& c) { c.cubeTextures = false; }, false},
      {"pixel shader 1.0", [](DeviceCaps& c) { c.pixelShaderVersion = 0x0100; }, false},
      {"no pixel shader", [](DeviceCaps& c) { c.pixelShaderVersion = 0; }, false},
      {"pixel shader 1.1", [](DeviceCaps& c) { c.pixelShaderVersion = 0x0101; }, true},
      {"no float cube targets", [](DeviceCaps& c) { c.floatCubeRenderTargets = false; }, false},
      {"no 16-bit depth", [](DeviceCaps& c) { c.depth16 = false; }, false},
      {"depth does not match", [](DeviceCaps& c) { c.depthStencilMatch = false; }, false},
      {"software transform only", [](DeviceCaps& c) { c.hardwareTransformAndLight = false; }, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deviceAcceptable(capsWith(c.change), true), c.acceptable) << c.name;
  }
}

TEST(DeviceDecisions, WithShadersVertexProcessingFollowsTheCapabilities) {
  struct Case {
    const char* name;
    void (*change)(DeviceCaps&);
    uint32_t flags;
  };
  // The pure flag goes only with hardware processing. In the "vertex shader 1.0" row the
  // capabilities still report a pure device, yet the expected flags are software processing alone.
  const Case cases[] = {
      {"hardware, pure", nullptr, CREATE_HARDWARE_VERTEXPROCESSING | CREATE_PUREDEVICE},
      {"hardware, not pure", [](DeviceCaps& c) { c.pureDevice = false; },
       CREATE_HARDWARE_VERTEXPROCESSING},
      {"vertex shader 1.0", [](DeviceCaps& c) { c.vertexShaderVersion = 0x0100; },
       CREATE_SOFTWARE_VERTEXPROCESSING},
      {"no hardware transform", [](DeviceCaps& c) { c.hardwareTransformAndLight = false; },
       CREATE_SOFTWARE_VERTEXPROCESSING},
      {"vertex shader 1.1", [](DeviceCaps& c) { c.vertexShaderVersion = 0x0101; },
       CREATE_HARDWARE_VERTEXPROCESSING | CREATE_PUREDEVICE},
  };
  for (const Case& c : cases) {
    DeviceSettings s;
    s.behaviorFlags = 0xFF00;  // whatever was proposed is replaced
    modifySettings(&s, capsWith(c.change), true);
    EXPECT_EQ(s.behaviorFlags, c.flags) << c.name;
  }
}

TEST(DeviceDecisions, CallbacksReadTheUseShaderSetting) {
  // The callbacks read the process-wide settings, so a copy is kept and put back on the last line.
  // The checks between are EXPECT and not ASSERT, because a failed ASSERT would leave the test
  // before the restore and change later tests.
  const Settings saved = settings();
  const DeviceCaps noCubes = capsWith([](DeviceCaps& c) { c.cubeTextures = false; });
  DeviceSettings s;
  s.behaviorFlags = 0;
  settings().useShader = false;
  EXPECT_TRUE(IsDeviceAcceptable(noCubes, true, nullptr));
  EXPECT_TRUE(ModifyDeviceSettings(&s, noCubes, nullptr));
  // Still 0, which shows that the callback passed the shader setting on. With the setting turned
  // on below, the same capabilities give hardware and pure flags.
  EXPECT_EQ(s.behaviorFlags, 0u);
  settings().useShader = true;
  EXPECT_FALSE(IsDeviceAcceptable(noCubes, false, nullptr));
  EXPECT_TRUE(ModifyDeviceSettings(&s, noCubes, nullptr));
  EXPECT_EQ(s.behaviorFlags, CREATE_HARDWARE_VERTEXPROCESSING | CREATE_PUREDEVICE);
  settings() = saved;
}

// A scene that shows the mouse state the application copied into it.
class MouseScene : public Scene {
 public:
  void render(float) override {}
  bool left() const { return mouseLeft_; }
  int x() const { return mouseX_; }
};

class ForwardingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sink holds this, and the targets set below point at members, so TearDown must clear both
    // before the fixture is destroyed. As the sink is installed first, anything logged by the
    // onCreateDevice call below would also land in logged_.
    setLogSink([this](const std::string& m) { logged_.push_back(m); });
    panel_.init(&manager_);
    app_.onCreateDevice(&device_, SurfaceDesc{1024, 768}, nullptr);
    setCallbackTargets({&app_, &manager_, &panel_});
  }
  void TearDown() override {
    setCallbackTargets({});
    setLogSink({});
  }
  NullDevice device_;
  DialogResourceManager manager_;
  Dialog panel_;
  Application app_;
  std::vector<std::string> logged_;
};

TEST_F(ForwardingTest, InputReachesTheApplicationsScene) {
  app_.setSize(1024, 768);
  app_.init();
  // The second argument tells press from release: true sets the key in the scene's table and false
  // clears it again.
  KeyboardProc(VK_SPACE, true, true, nullptr);
  EXPECT_TRUE(app_.getRevivavoDcene().keys()[VK_SPACE]);
  KeyboardProc(VK_SPACE, false, false, nullptr);
  EXPECT_FALSE(app_.getRevivavoDcene().keys()[VK_SPACE]);
}

TEST_F(ForwardingTest, ResetLogsAndAlwaysSucceeds) {
  EXPECT_EQ(OnCreateDevice(&device_, SurfaceDesc{800, 600}, nullptr), 0);
  EXPECT_EQ(OnResetDevice(&device_, SurfaceDesc{800, 600}, nullptr), 0);
  // The whole vector is compared, so the creation in SetUp and the one above must have logged
  // nothing. The width of 800 checked next replaces the 1024 from SetUp.
  EXPECT_EQ(logged_, std::vector<std::string>{"On Reset Device in KestrelDX9 Called!"});
  EXPECT_EQ(app_.getWidth(), 800);
}

TEST_F(ForwardingTest, PanelClickReachesTheSceneAndThePanelOnce) {
  int clicks = 0;
  panel_.setCallback([&clicks](uint32_t event, int, Control*, void*) {
    if (event == EVENT_BUTTON_CLICKED) ++clicks;
  }, nullptr);
  panel_.addButton(7, "Press", 10, 10, 100, 30);
  MouseScene scene;
  app_.addScene(&scene);
  // Sends one mouse event by both routes, first MouseProc and then MsgProc with the same position,
  // and returns what MsgProc wrote to noFurther. The point (20, 20) lies in the button, which
  // covers x 10 to 110 and y 10 to 40.
  auto send = [](Message::Type type, bool left) {
    Message m;
    m.type = type;
    m.button = Message::Left;
    m.x = 20;
    m.y = 20;
    MouseProc(left, false, false, false, false, 0, m.x, m.y, nullptr);
    bool noFurther = false;
    EXPECT_EQ(MsgProc(m, &noFurther, nullptr), 0);
    return noFurther;
  };
  EXPECT_TRUE(send(Message::Type::MouseDown, true));
  EXPECT_TRUE(scene.left()) << "the scene sees the press the panel takes";
  EXPECT_EQ(scene.x(), 20);
  EXPECT_TRUE(send(Message::Type::MouseUp, false));
  EXPECT_FALSE(scene.left());
  EXPECT_EQ(clicks, 1);
  Message away;
  away.type = Message::Type::MouseDown;
  away.x = away.y = 500;
  // Starts as true so that the false expected below must have been written by MsgProc.
  bool noFurther = true;
  MsgProc(away, &noFurther, nullptr);
  EXPECT_FALSE(noFurther) << "a click beside the panel is left to the framework";
}

TEST_F(ForwardingTest, WithoutAnApplicationOnlyTheResourceManagerIsReached) {
  // Replaces the whole set of targets with one that has no application. Each callback below has to
  // cope with that null, and the panel stays registered to show that OnFrameRender draws nothing
  // then, not even the panel.
  setCallbackTargets({nullptr, &manager_, &panel_});
  OnLostDevice(nullptr);
  OnDestroyDevice(nullptr);
  KeyboardProc('A', true, false, nullptr);
  MouseProc(true, false, false, false, false, 0, 1, 1, nullptr);
  OnFrameRender(&device_, 0.0, 0.016f, nullptr);
  OnGUIEvent(EVENT_BUTTON_CLICKED, 1, nullptr, nullptr);
  EXPECT_EQ(OnResetDevice(&device_, SurfaceDesc{1, 1}, nullptr), 0);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(device_.calls.empty()) << "nothing drew: " << device_.calls.front();
}

}  // namespace
}  // namespace arbolux
