// The entry point: switches, callbacks, sound, config.xml, the control panel,
// window and device, the application and its scene, then the main loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/callbacks.h"
#include "app/command_line.h"
#include "app/export_command.h"
#include "app/out_of_memory.h"
#include "app/scripted_run.h"
#include "app/settings.h"
#include "app/signals.h"
#include "app/texts.h"
#include "base/escape.h"
#include "base/frame_stats.h"
#include "base/log.h"
#include "platform/imgui/dialog_resource_manager.h"
#include "platform/sound/sound.h"
#include "platform/window/framework.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

constexpr const char* kConfigPath = "./config.xml";

// Runs the framework's teardown when destroyed: after the application (so its
// last device callbacks find none), before the control panel and the manager.
struct FrameworkTeardown {
  ~FrameworkTeardown() { frameworkTeardown(); }
};

// Binds the callbacks to the static objects; unbinds the application before
// it is destroyed.
struct CallbackBinding {
  CallbackBinding(Application* app, DialogResourceManager* manager, Dialog* panel) {
    setCallbackTargets({app, manager, panel});
  }
  ~CallbackBinding() {
    CallbackTargets targets = callbackTargets();
    targets.application = nullptr;
    setCallbackTargets(targets);
  }
};

// The objects of the whole run, constructed before the entry point and
// destroyed in the reverse order after it.
DialogResourceManager dialogResourceManager;
Dialog controlPanel;
FrameworkTeardown frameworkTeardownOnExit;
Application application;
CallbackBinding callbackBinding{&application, &dialogResourceManager, &controlPanel};

void registerCallbacks() {
  setCallbackDeviceCreated(OnCreateDevice);
  setCallbackDeviceReset(OnResetDevice);
  setCallbackDeviceLost(OnLostDevice);
  setCallbackDeviceDestroyed(OnDestroyDevice);
  setCallbackKeyboard(KeyboardProc);
  setCallbackMouse(MouseProc, true);
  setCallbackMsgProc(MsgProc);
  setCallbackFrameRender(OnFrameRender);
  setCallbackFrameMove(OnFrameMove);
}

// Reads config.xml and applies the switches over it; false after reporting a
// failure (on stderr as well, since the log is usually discarded).
bool configure() {
  Settings& s = settings();
  std::string message;
  if (loadConfiguration(kConfigPath, &s, &message) != ConfigStatus::Ok) {
    application.log(message);
    if (!options().log) std::fprintf(stderr, "%s\n", message.c_str());
    return false;
  }
  if (options().width) s.width = *options().width;
  if (options().height) s.height = *options().height;
  if (options().windowed) s.fullscreen = *options().windowed ? 0 : 1;
  application.log(s.useShader ? texts::kLogUseShader : texts::kLogNoShader);
  return true;
}

void buildControlPanel() {
  controlPanel.init(&dialogResourceManager);
  controlPanel.setCallback(OnGUIEvent, nullptr);
  application.getRevivavoDcene().setControlPanel(&controlPanel);
  application.getRevivavoDcene().createControls();
}

// A scripted run writes what it was asked to and nothing else: it opens no
// sound device (the sound server's client makes folders in the user's
// configuration and temporary folders) and keeps the GL driver's shader cache
// closed (set before the GL context exists; a value the user set stands).
void keepScriptedRunToItsOutputs() { setenv("MESA_SHADER_CACHE_DISABLE", "true", 0); }

// Window and device; the application gets the size the device really has.
bool openWindow() {
  if (!frameworkInit(true, false, true, true)) return false;
  if (!createWindow(texts::kWindowTitle)) return false;
  const Settings& s = settings();
  if (createDevice(s.fullscreen == 0, s.width, s.height, IsDeviceAcceptable,
                   ModifyDeviceSettings) != 0) {
    return false;
  }
  application.setSize(backBufferSize().width, backBufferSize().height);
  return true;
}

// The line of --stats, then the scene's hand-over of the tree; for
// benchmarks (ARBOLUX_PICK_STATS=1) a line with the pick times, and the wall
// clock (seconds since the epoch) once the outputs are complete, from which
// they time the end of the process.
bool printFrameStats() {
  std::string text = frameStats().line() + "\n";
  if (const std::string handOver = frameStats().handOverLine(); !handOver.empty())
    text += handOver + "\n";
  if (const char* pick = std::getenv("ARBOLUX_PICK_STATS"); pick && *pick && *pick != '0') {
    text += frameStats().pickLine() + "\n";
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    text += "outputs done at " +
            std::to_string(std::chrono::duration<double>(now).count()) + " s\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// A run that ends while a load runs (--load-frames, or the window closed
// meanwhile) ends the load with the process, at once: the outputs are
// complete, and waiting for the load to stop and tearing down what it made
// (up to a whole tree) would only keep the end waiting.
[[noreturn]] void endDuringALoad(RevivavoDcene& scene, int status) {
  scene.abandonLoad();
  std::fflush(nullptr);
  std::_Exit(status);
}

// The end of a run whose outputs are complete: the process ends without
// tearing down the scene, which would walk its whole tree to free it (about
// 0.2 s a million nodes). Builds that look for leaks free everything, so
// that a leak still shows.
int endRun(int status) {
#if defined(__SANITIZE_ADDRESS__)
  return status;
#else
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}

// The whole run after the switches.
int run(int argc, char** argv) {
  switch (parseCommandLine(argc, argv)) {
    case ParseResult::Exit0: return 0;
    case ParseResult::Usage: return 2;
    case ParseResult::Run: break;
  }
  installSignalHandlers(options());
  setRunConfig(runConfigOf(options()));
  if (options().log) {
    setLogSink([](const std::string& message) {
      // One message, one line: names in it may hold line breaks and escape codes.
      std::fprintf(stderr, "%s\n", escapeControls(message).c_str());
      std::fflush(stderr);
    });
  }
  registerCallbacks();
  application.log(texts::kLogStarting);
  application.log(texts::kLogSoundStarting);
  if (!options().exportFile.empty()) {
    return exportTree(options().exportFile, options().exportDirectory, options().scan,
                      options().enter, options().colourByType);
  }
  if (!options().exportScanFile.empty()) {
    return exportScan(options().exportScanFile, options().exportScanDirectory, options().scan);
  }
  application.getRevivavoDcene().scanOptions = options().scan;
  if (scriptedRun(options())) {
    keepScriptedRunToItsOutputs();
  } else {
    soundInit(44100, 32, 0);
    soundSetDistanceFactor(1.0f);
  }
  if (!configure()) return 1;
  setCursorSettings(true, true);
  buildControlPanel();
  if (!openWindow()) return 1;
  application.init();
  // For comparisons: the beams drawn again every frame instead of kept.
  if (const char* redraw = std::getenv("ARBOLUX_REDRAW_BEAMS"); redraw && *redraw && *redraw != '0')
    application.getRevivavoDcene().keepsPicture = false;
  applyDrawingSwitches(options(), application.getRevivavoDcene());
  int status = mainLoop();
  RevivavoDcene& scene = application.getRevivavoDcene();
  if (snapshotWritten() && !printSnapshotTexts(scene)) {
    std::fprintf(stderr, "arbolux: cannot write the panel texts to standard output\n");
    status = 1;
  }
  if (options().stats && !printFrameStats()) {
    std::fprintf(stderr, "arbolux: cannot write the frame statistics to standard output\n");
    status = 1;
  }
  if (scene.loadRunning()) endDuringALoad(scene, status);
  scene.stopLoad();  // the thread of a cancelled load may still run
  return endRun(status);
}

}  // namespace
}  // namespace arbolux

int arboluxMain(int argc, char** argv) {
  using namespace arbolux;
  return endOnOutOfMemory([&] { return run(argc, argv); }, "arbolux: out of memory while running");
}
