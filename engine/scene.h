#pragma once
// A scene: a hierarchy of objects under an embedded root object, its camera,
// the renderers of its objects, its own frame timer and fade state, the input
// state the application copies into it, and the texture it draws itself into.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/scene_host.h"
#include "engine/scene_object.h"
#include "math/matrix.h"
#include "render/device.h"

namespace arbolux {

class Renderer;
class Camera;
class BoxObject;
class Effect;
class Mesh;
class Texture;
class Surface;
class Control;

// The scenes' time source; tests replace it to play frames of known length.
struct FrameCounter {
  std::function<int64_t()> count;      // current reading
  std::function<int64_t()> frequency;  // readings per second
};
void setFrameCounter(FrameCounter counter);  // empty functions: the clock of base/clock.h
const FrameCounter& frameCounter();

class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // What a subclass may override.
  virtual void init(SceneHost* application);
  virtual void onGuiEvent(uint32_t event, int id, Control* control, void* user);
  virtual void reset();
  virtual void onInit();
  virtual void render(float elapsedSeconds);
  virtual SceneObject* createObject(int type, SceneObject* parent, bool withRenderer);
  virtual SceneObject* createObject(int type, bool withRenderer);
  virtual SceneObject* createObject(int type, SceneObject* parent);
  virtual SceneObject* createObject(int type);
  virtual void purgeRemoved();

  // Device notifications, to every renderer. The device is handed over at
  // init (by the application) and with every reset, to the scene and its
  // renderers; a destroyed one is forgotten. The scene texture lives in device
  // memory: it is released when the device is lost and made again (at the
  // application's current size) when it is reset.
  int onResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
  void onLostDevice(void* user);
  void onDestroyDevice(void* user);

  // Input state.
  void setKey(uint32_t virtualKey, bool down);
  void setMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
                int y);
  bool isKeyDown(uint32_t virtualKey) const { return virtualKey < 256 && keys_[virtualKey]; }
  bool isMouseLeft() const { return mouseLeft_; }
  bool isMouseRight() const { return mouseRight_; }
  bool isMouseMiddle() const { return mouseMiddle_; }
  int getMouseX() const { return mouseX_; }
  int getMouseY() const { return mouseY_; }

  // Fader (scene_fader.cpp).
  void setActive(bool active) { active_ = active; }
  bool isActive() const { return active_; }
  void setAlpha(float alpha);
  float getAlpha() const { return alpha_; }
  void fadeIn(float seconds);
  void updateFade();
  void drawFaded(Effect* effect);

  // Frame timer (frame_timer.cpp).
  void updateTimer();
  float getFrameSeconds() const { return frameSeconds_; }

  // Render list (render_list.cpp). drawRenderList sorts first (sortRenderList).
  void buildRenderList();
  void sortRenderList();
  void drawRenderList();

  Camera* getCamera() const { return camera_; }
  Matrix4 getProjection() const;
  // Schedules object for removal at the end of the frame; nothing when it is
  // scheduled already or allObjects does not hold it.
  void scheduleRemoval(SceneObject* object);
  // The scene's shared reference to object; empty when allObjects does not hold it.
  std::shared_ptr<SceneObject> sharedReferenceOf(SceneObject* object) const;
  // Erases the first entry of renderers that holds renderer.
  void dropRenderer(Renderer* renderer);
  void setUpLight(Vector4 direction);
  void clearBackground();
  void updateObjects();
  // World matrices, then the world boxes of the whole hierarchy (one walk).
  void updateWorldMatrices();
  void applyViewMatrix();

  // Takes objects made outside the scene, in their order (every parent before
  // its children): each gets this scene, joins allObjects and, when
  // withRenderers, gets a mesh renderer attached as the factory attaches one;
  // those without a parent go under the root object.
  void adoptObjects(std::vector<std::shared_ptr<SceneObject>> objects, bool withRenderers);
  // The factory's steps for one object made outside: this scene, under parent
  // (none: it keeps its links), into allObjects, with a mesh renderer if asked.
  void adoptObject(const std::shared_ptr<SceneObject>& object, SceneObject* parent,
                   bool withRenderer);

  // Takes the last count objects of allObjects out of the scene again at
  // once, for objects that joined last (as adoptObjects has them join) and go
  // before anything joined after them: each leaves allObjects and, when it is
  // there, the root object's children, and has no scene; its renderer leaves
  // the end of renderers. The scene's references move to *objects and
  // *renderers, so that the caller may let the objects go where it likes.
  // False, changing nothing, when they are not such (one listed twice or
  // scheduled for removal, their renderers not the last ones in their order).
  bool takeBackLastObjects(size_t count, std::vector<std::shared_ptr<SceneObject>>* objects,
                           std::vector<std::shared_ptr<Renderer>>* renderers);

  // Adds to allObjects / renderers (used by the factory and by subclasses).
  // allObjects_ changes only through addObject, purgeRemoved,
  // takeBackLastObjects, reset and the destructor, which keep every object's
  // sceneListCount.
  void addObject(const std::shared_ptr<SceneObject>& object);
  void addRenderer(const std::shared_ptr<Renderer>& renderer);
  // Attaches renderer to object in the fixed order: setScene, setObject,
  // the object's setRenderer, onAttached, then appends it to renderers.
  void attachRenderer(const std::shared_ptr<SceneObject>& object,
                      const std::shared_ptr<Renderer>& renderer);
  // True while there is a device but no scene texture to draw into (a size
  // of 0, or a lost device): the drawing steps are then skipped.
  bool targetMissing() const { return device_ && !sceneSurface_; }

  SceneObject& getRootObject() { return rootObject_; }
  const std::vector<std::shared_ptr<SceneObject>>& getAllObjects() const { return allObjects_; }
  const std::vector<std::shared_ptr<Renderer>>& getRenderers() const { return renderers_; }
  const std::vector<Renderer*>& getUsedRenderList() const { return usedRenderList_; }
  const std::vector<std::shared_ptr<SceneObject>>& getRemovals() const { return removals_; }
  BoxObject* getBoxObject() const { return boxObject_; }
  SceneHost* getApplication() const { return application_; }
  Device* getDevice() const { return device_; }
  Texture* getSceneTexture() const { return sceneTexture_.get(); }  // null while there is none
  bool isFirstFrame() const { return firstFrame_; }
  const Matrix4& getCurrentWorld() const { return currentWorld_; }

  bool showPickedBox = true;
  // Whether the render list leaves out and coarsens cylinders; off only to
  // compare against drawing everything in full.
  bool judgesDetail = true;

 protected:
  Device* device_ = nullptr;
  SceneHost* application_ = nullptr;
  std::vector<std::shared_ptr<Renderer>> renderers_;
  BoxObject* boxObject_ = nullptr;  // in allObjects_; null again once it is removed
  bool active_ = true;
  float fadeDuration_ = 0.0f;
  int32_t fadeState_ = 0;
  float alpha_ = 1.0f;
  std::array<bool, 256> keys_{};
  bool mouseLeft_ = false, mouseRight_ = false, mouseMiddle_ = false;
  bool mouseSide1_ = false, mouseSide2_ = false;
  int mouseX_ = 0, mouseY_ = 0;
  bool firstFrame_ = true;
  float frameSeconds_ = 0.0f;
  int64_t counterFrequency_ = 0, lastCount_ = 0, currentCount_ = 0;
  SceneObject rootObject_;
  Matrix4 currentWorld_;
  std::vector<Renderer*> usedRenderList_;
  std::vector<std::shared_ptr<SceneObject>> removals_;
  Camera* camera_ = nullptr;  // in allObjects_; null again once it is removed
  std::vector<std::shared_ptr<SceneObject>> allObjects_;
  std::shared_ptr<Texture> sceneTexture_;
  std::shared_ptr<Surface> sceneSurface_;
  std::unique_ptr<Mesh> quadMesh_;
  bool quadCreated_ = false;

  // Membership index of removals_ (no object twice).
  std::unordered_set<SceneObject*> removalSet_;
  // The picked objects of the render list, noted while drawing it (reused).
  std::vector<const SceneObject*> pickedInList_;
  void drawPickedBoxes();
  // The device of the scene and of every renderer it holds.
  void setDevice(Device* device);
  void createSceneTexture();
  void releaseSceneTexture();
  void clearObjectList();
};

}  // namespace arbolux
