#include "app/application.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/scripted_run.h"
#include "app/texts.h"
#include "base/log.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "platform/sound/sound.h"
#include "platform/window/shell.h"
#include "render/device.h"
#include "render/effect.h"

namespace arbolux {
namespace {

constexpr const char* kFaderFile = "sceneFader.fx";
constexpr float kStartFadeSeconds = 1.0f;
// A fade or a glide moves on at this pace; a window at rest waits for input.
constexpr double kAnimationFrameSeconds = 1.0 / 60.0;
// While a load runs, frames are paced so that they leave the cores to it.
constexpr double kLoadFrameSeconds = 1.0 / 30.0;

// The sound listener follows the camera of every scene that updated it.
void reportListener(const Scene& scene) {
  Camera* camera = scene.getCamera();
  const std::optional<ListenerReport> report = camera ? camera->takeListenerReport() : std::nullopt;
  if (!report) return;
  const float position[3] = {report->position.x, report->position.y, report->position.z};
  const float velocity[3] = {report->velocity.x, report->velocity.y, report->velocity.z};
  soundSetListenerAttributes(position, velocity, report->forward.x, report->forward.y,
                             report->forward.z, report->up.x, report->up.y, report->up.z);
}

}  // namespace

Application::Application() = default;

Application::~Application() {
  faderEffect.reset();
  backBuffer.reset();
  scenes.clear();
  scenes.shrink_to_fit();
}

void Application::log(std::string message) { ::arbolux::log(std::move(message)); }

void Application::setSize(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
}

void Application::init() {
  revivavoDcene.init(this);
  revivavoDcene.setActive(true);
  addScene(&revivavoDcene);
}

void Application::addScene(Scene* scene) {
  if (!currentScene) currentScene = scene;
  scenes.push_back(scene);
}

int Application::onCreateDevice(Device* newDevice, const SurfaceDesc&, void*) {
  device = newDevice;
  return 0;
}

// The scenes size their textures from ours, so the size follows the back
// buffer first; the back buffer (and an effect lost with a destroyed device)
// are taken again once the fader exists.
int Application::onResetDevice(Device* newDevice, const SurfaceDesc& backBufferDesc, void* user) {
  if (backBufferDesc.width > 0 && backBufferDesc.height > 0) {
    setSize(backBufferDesc.width, backBufferDesc.height);
  }
  for (Scene* scene : scenes) scene->onResetDevice(newDevice, backBufferDesc, user);
  if (newDevice) device = newDevice;
  if (!faderPending && newDevice) {
    backBuffer = device->getRenderTarget(0);
    if (!faderEffect) createFaderEffect();
  }
  return 0;
}

void Application::onLostDevice(void* user) {
  backBuffer.reset();
  for (Scene* scene : scenes) scene->onLostDevice(user);
}

void Application::onDestroyDevice(void* user) {
  for (Scene* scene : scenes) scene->onDestroyDevice(user);
  faderEffect.reset();
  backBuffer.reset();
  device = nullptr;
}

void Application::onKeyboard(uint32_t virtualKey, bool down, bool, void*) {
  if (down && virtualKey == VK_F2) {
    char text[64];
    std::snprintf(text, sizeof text, texts::kLogFpsFormat, static_cast<double>(getFps()));
    log(text);
  }
  if (currentScene) currentScene->setKey(virtualKey, down);
}

void Application::onMouse(bool left, bool right, bool middle, bool side1, bool side2,
                          int wheelDelta, int x, int y) {
  if (currentScene) currentScene->setMouse(left, right, middle, side1, side2, wheelDelta, x, y);
}

bool Application::msgProc(const Message& message) {
  if (message.type == Message::Type::Expose)
    for (Scene* scene : scenes) scene->forgetPicture();
  return revivavoDcene.msgProc(message);
}

void Application::onGuiEvent(uint32_t event, int id, Control* control, void* user) {
  if (currentScene) currentScene->onGuiEvent(event, id, control, user);
}

void Application::createFaderEffect() {
  std::string errors;
  faderEffect = device->createEffectFromFile(kFaderFile, &errors);
  if (faderEffect) return;
  messageBox(errors, texts::kEffectErrorCaption, MB_ICONERROR);
  log(texts::kLogEffectFailed);
  revivavoDcene.stopLoad();  // DIR's, started earlier in the first frame
  std::exit(-1);
}

void Application::setUpFader() {
  faderPending = false;
  if (!device) return;
  backBuffer = device->getRenderTarget(0);
  createFaderEffect();
  revivavoDcene.setAlpha(0.0f);
  revivavoDcene.fadeIn(kStartFadeSeconds);
}

void Application::compositeScenes() {
  device->setRenderTarget(0, backBuffer);
  device->setTransform(TransformState::World, Matrix4::identity());
  device->setRenderState(RenderState::AlphaBlendEnable, 1);
  device->setRenderState(RenderState::ZEnable, 0);
  device->setRenderState(RenderState::ZWriteEnable, 0);
  device->setRenderState(RenderState::DestBlend, BLEND_DESTALPHA);
  device->setRenderState(RenderState::SrcBlend, BLEND_SRCALPHA);
  for (Scene* scene : scenes) {
    if (scene->isActive()) scene->drawFaded(faderEffect.get());
  }
  device->setRenderState(RenderState::ZWriteEnable, 1);
  device->setRenderState(RenderState::ZEnable, 1);
  device->setRenderState(RenderState::AlphaBlendEnable, 0);
}

bool Application::followLoad() {
  const LoadResult result = revivavoDcene.followLoad();
  const bool running = revivavoDcene.loadRunning();
  if (scriptLoad != 0 && revivavoDcene.loadsStarted() == scriptLoad && !running) {
    scriptLoad = 0;
    if (result != LoadResult::none) runAfterLoadScript(revivavoDcene, result);  // not cancelled
  }
  // A frame of a load under way does not count as a frame of the run, and
  // leaves the cores to the load.
  if (running) markWaitingFrame();
  setFrameInterval(running ? kLoadFrameSeconds : 0.0);
  return running;
}

// The steps of a frame: sound, the scripted switches (first frame only), the
// fader (first frame only), the load, clear, every scene into its texture
// (and the listener from its camera), compositing. While a load runs its
// progress shows at full opacity: the fade-in waits for the tree.
void Application::renderFrame(float elapsedSeconds) {
  soundUpdate();
  if (scriptPending) {
    scriptPending = false;
    if (runFirstFrameScript(revivavoDcene, *this)) scriptLoad = revivavoDcene.loadsStarted();
  }
  if (faderPending) setUpFader();
  const bool loading = followLoad();
  if (!device) return;  // nothing to draw on
  device->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
  const size_t count = scenes.size();
  bool animating = false;
  for (size_t i = 0; i < count; ++i) {
    scenes[i]->render(elapsedSeconds);
    reportListener(*scenes[i]);
    animating = animating || scenes[i]->animating();
  }
  const float alpha = revivavoDcene.getAlpha();
  if (loading) revivavoDcene.setAlpha(1.0f);
  compositeScenes();
  if (loading) revivavoDcene.setAlpha(alpha);
  if (animating) requestFrame(kAnimationFrameSeconds);
  if (loading) requestFrame(kLoadFrameSeconds);
}

}  // namespace arbolux
