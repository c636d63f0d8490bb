#pragma once
// The one application object: owns the beam-tree scene and the list of
// registered scenes, passes device events and input on to them, and draws
// every frame by letting each scene render into its own texture and then
// blending the active scenes onto the back buffer through the fader effect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/beam_tree_scene.h"
#include "engine/scene_host.h"
#include "platform/window/framework.h"

namespace arbolux {

class Device;
class Surface;
class Effect;
class Scene;
class Control;

class Application : public SceneHost {
 public:
  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  int getWidth() const override { return width; }
  int getHeight() const override { return height; }
  void log(std::string message) override;
  // The device the framework handed over (at creation and reset); null before and after.
  Device* getDevice() const override { return device; }

  void setSize(int newWidth, int newHeight);
  void init();
  void addScene(Scene* scene);

  // The device events hand the device over; the scenes get it at their init
  // and with every reset.
  int onCreateDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
  int onResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
  void onLostDevice(void* user);
  void onDestroyDevice(void* user);
  void onKeyboard(uint32_t virtualKey, bool down, bool alt, void* user);
  void onMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
               int y);
  void onGuiEvent(uint32_t event, int id, Control* control, void* user);
  // A window message for the scene's dialogs over the panel; true when used.
  // A window whose contents were lost has every scene draw its picture anew.
  bool msgProc(const Message& message);
  // A window message nothing else took, for the view; true when used.
  bool viewMsgProc(const Message& message) { return revivavoDcene.viewMessage(message); }
  void renderFrame(float elapsedSeconds);

  RevivavoDcene& getRevivavoDcene() { return revivavoDcene; }
  Scene* getCurrentScene() const { return currentScene; }
  const std::vector<Scene*>& getScenes() const { return scenes; }
  bool isFaderPending() const { return faderPending; }
  Effect* getFaderEffect() const { return faderEffect.get(); }
  Surface* getBackBuffer() const { return backBuffer.get(); }

 private:
  void setUpFader();
  // Before the scenes render: the scene follows its load; DIR's load done
  // with, the rest of the script. Whether a load is still under way.
  bool followLoad();
  // Compiles "sceneFader.fx"; a failure ends the process with exit code -1.
  void createFaderEffect();
  void compositeScenes();

  int width = 0;
  int height = 0;
  RevivavoDcene revivavoDcene;
  Scene* currentScene = nullptr;
  std::vector<Scene*> scenes;
  bool scriptPending = true;  // the scripted switches act at the start of the first frame
  uint64_t scriptLoad = 0;    // the number of DIR's load while the script waits for it
  bool faderPending = true;
  std::shared_ptr<Surface> backBuffer;
  Device* device = nullptr;
  std::shared_ptr<Effect> faderEffect;
};

}  // namespace arbolux
