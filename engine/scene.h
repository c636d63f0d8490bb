#pragma once
// A scene: a hierarchy of objects under an embedded root object, its camera,
// the renderers of its objects, its own frame timer and fade state, the input
// state the application copies into it, and the texture it draws itself into.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/picture_key.h"
#include "engine/scene_host.h"
#include "engine/scene_object.h"
#include "math/matrix.h"
#include "render/device.h"
#include "render/draw_detail.h"
#include "render/mesh.h"

namespace arbolux {

class Renderer;
class Camera;
class BoxObject;
class Effect;
class Mesh;
class MeshObject;
class Texture;
class Surface;
class Control;
class ListDrawer;
struct DrawPass;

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
  // Whether the next frame would show something new without any input: a
  // fade going on (subclasses add their own animations).
  virtual bool animating() const;

  // Device notifications, to every renderer. The device is handed over at
  // init (by the application) and with every reset, to the scene and its
  // renderers; a destroyed one is forgotten. The scene texture lives in device
  // memory: it is released when the device is lost and made again (at the
  // application's current size) when it is reset.
  int onResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
  void onLostDevice(void* user);
  void onDestroyDevice(void* user);

  // Input state: the latest, and every change in order since the last
  // takeInput, so that a frame sees what happened between two frames (a key
  // pressed and let go, a whole drag), not only where it ended.
  struct InputEvent {
    enum class Kind : uint8_t { Key, Pointer };
    Kind kind = Kind::Pointer;
    uint32_t virtualKey = 0;  // Key
    bool down = false;        // Key
    bool left = false, right = false, middle = false;  // Pointer: the buttons after it
    int x = 0, y = 0;                                   // Pointer: where it was
  };
  void setKey(uint32_t virtualKey, bool down);
  void setMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
                int y);
  // The events since the last call, oldest first; valid until the next call.
  const std::vector<InputEvent>& takeInput();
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

  // Render list (render_list.cpp). The list is made again (and sorted,
  // sortRenderList) only when the objects' membership, visibility,
  // renderers or ids changed; drawRenderList keeps what it judged of the
  // cylinders (judged_list.cpp) and judges again those whose boxes or meshes
  // changed, all of them when the view, the projection, the viewport or the
  // list did; then the boxes around the picked ones.
  void buildRenderList();
  void sortRenderList();
  void drawRenderList();
  // The judgement drawRenderList starts with: made again if its inputs
  // changed. False when the list is to be looked at entry by entry instead
  // (it changed since it was made, or walks in full).
  bool updateJudgement();

  // Change tracking (scene_changes.cpp). A frame redoes only what changed
  // since the last: the world matrices and boxes of the objects marked (see
  // scene_object.h), the render list when it changed; the per-frame update
  // clears the picked flags that were set and calls the objects with their
  // own walk (the camera).
  //
  // With fullWalks, every frame walks every object instead, as the reference
  // for the tracking (the results are the same). A scene also walks in full
  // while any object is irregularly listed, and while its root is frozen.
  bool fullWalks = false;
  bool walksInFull() const;
  // Goes up with every change a frame found: matrices, boxes, links, the
  // render list's members, meshes. What was computed from the objects (the
  // pick) holds while it stays.
  uint64_t changeVersion() const { return changeVersion_; }
  // What the steps of the last frame did object by object. A steady frame
  // does nothing here but call the objects with their own walk.
  struct FrameWork {
    size_t updates = 0;   // own updates called, picked flags cleared
    size_t walked = 0;    // objects whose world matrix or box was made
    size_t ownWalks = 0;  // objects with their own walk called for their matrix
    size_t listed = 0;    // entries of a render list made anew
    size_t judged = 0;    // entries judged anew
    bool full = false;    // the frame walked everything (walksInFull)
  };
  const FrameWork& lastFrameWork() const { return work_; }
  // Told by the objects and renderers of the scene's lists.
  void renderListChanged();
  void meshChanged(SceneObject& object);
  void notePicked(SceneObject* object);

  // The kept picture (scene_picture.cpp). drawPicture clears the background
  // and draws the render list, as clearBackground and drawRenderList would,
  // but into a texture of its own, which it copies into the scene texture;
  // while every input of that drawing (PictureKey) stays the same, later
  // frames only copy it. The boxes around the objects marked picked are drawn
  // over the copy. The changes the scene tracks (changeVersion) make it draw
  // again; changes behind its back need contentChanged() (adding and
  // removing objects call it).
  void drawPicture();
  void forgetPicture();  // the next drawPicture draws the list again
  void contentChanged() { ++contentVersion_; }
  // Sets picked (until the next updateObjects) and notes the object for the
  // boxes of a kept picture; picking marks through this.
  void markPicked(SceneObject* object);
  bool pictureReused() const { return pictureReused_; }  // by the last drawPicture
  // The kept picture is not yet the full one: the next frames refine it.
  bool refinementPending() const;

  // The marked box (marked_box.cpp): a world box drawn after the picked
  // boxes every frame (over the kept picture too), thick and in the marked
  // colour, whatever lies in front of it, so that a chosen object stays found
  // wherever the view turns. Nothing of the picture changes with it.
  void setMarkedBox(const Vector4& lo, const Vector4& hi);
  void clearMarkedBox() { markedBoxShown_ = false; }
  bool markedBoxShown() const { return markedBoxShown_; }
  static constexpr ColorValue kMarkedBoxColour{1.0f, 0.0f, 1.0f, 1.0f};  // magenta

  // Lit beams (lit_beams.cpp): cylinders drawn again every frame over the
  // picture, in a material of their own, before the boxes. The picture keeps
  // them as the list draws them, so lighting beams up or down draws these
  // and nothing else. Each comes with its world box (where its depth is
  // copied over a kept picture).
  struct LitBeam {
    Matrix4 world;
    CylinderShape cylinder;
    Material material;
    Vector4 boxLo, boxHi;
  };
  void setLitBeams(std::vector<LitBeam> beams) { litBeams_ = std::move(beams); }
  const std::vector<LitBeam>& litBeams() const { return litBeams_; }
  PictureKey pictureKey() const;  // needs a device and the scene texture

  Camera* getCamera() const { return camera_; }
  Matrix4 getProjection() const;
  // Schedules object for removal at the end of the frame; nothing when it is
  // scheduled already or allObjects does not hold it.
  void scheduleRemoval(SceneObject* object);
  // The scene's shared reference to object (a search of allObjects); empty
  // when allObjects does not hold it.
  std::shared_ptr<SceneObject> sharedReferenceOf(SceneObject* object) const;
  // Erases the first entry of renderers that holds renderer (not one that
  // draws any object: it stays for the others).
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
  // The same with renderer attached (none: null), e.g. one that draws any
  // object, shared by the objects of a tree.
  void adoptObject(const std::shared_ptr<SceneObject>& object, SceneObject* parent,
                   const std::shared_ptr<Renderer>& renderer);

  // Takes the last count objects of allObjects out of the scene again at
  // once, for objects that joined last (as adoptObjects has them join) and go
  // before anything joined after them: each leaves allObjects and, when it is
  // there, the root object's children, and has no scene; its renderer leaves
  // the end of renderers (one that draws any object stays). The scene's
  // references move to *objects and *renderers, so that the caller may let
  // the objects go where it likes.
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
  // the object's setRenderer, onAttached, then appends it to renderers. A
  // renderer that draws any object is bound to none and listed only once.
  void attachRenderer(const std::shared_ptr<SceneObject>& object,
                      const std::shared_ptr<Renderer>& renderer);
  // True while there is a device but no scene texture to draw into (a size
  // of 0, or a lost device): the drawing steps are then skipped.
  bool targetMissing() const { return device_ && !sceneSurface_; }

  SceneObject& getRootObject() { return rootObject_; }
  const std::vector<std::shared_ptr<SceneObject>>& getAllObjects() const { return allObjects_; }
  const std::vector<std::shared_ptr<Renderer>>& getRenderers() const { return renderers_; }
  // The render list: the objects whose renderers draw, in the order drawn;
  // each entry draws what its renderer's objectFor gives for it.
  const std::vector<SceneObject*>& getUsedRenderList() const { return usedRenderList_; }
  const std::vector<SceneObject*>& getRemovals() const { return removals_; }
  BoxObject* getBoxObject() const { return boxObject_; }
  SceneHost* getApplication() const { return application_; }
  Device* getDevice() const { return device_; }
  Texture* getSceneTexture() const { return sceneTexture_.get(); }  // null while there is none
  bool isFirstFrame() const { return firstFrame_; }
  const Matrix4& getCurrentWorld() const { return currentWorld_; }

  bool showPickedBox = true;
  // Whether drawPicture keeps its picture; off, the list is drawn every
  // frame (the reference the kept picture must equal).
  bool keepsPicture = true;
  // Whether the render list leaves out and coarsens cylinders; off only to
  // compare against drawing everything in full.
  bool judgesDetail = true;
  // Draws the render list instead of its renderers while the list is regular
  // and as made (not owned; null: the entries are drawn one by one).
  ListDrawer* listDrawer = nullptr;
  // What the drawn objects are made of has stayed while this stays (the
  // objects, their placement and meshes, the list).
  uint64_t contentStamp() const { return contentVersion_ + changeVersion_; }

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
  std::vector<InputEvent> input_, takenInput_;
  bool firstFrame_ = true;
  float frameSeconds_ = 0.0f;
  int64_t counterFrequency_ = 0, lastCount_ = 0, currentCount_ = 0;
  SceneObject rootObject_;
  Matrix4 currentWorld_;
  std::vector<SceneObject*> usedRenderList_;
  // No object twice: an object in it carries removalNoted_ (a set of a
  // million pointers would cost more than the list).
  // Each is held by allObjects until the purge takes it out.
  std::vector<SceneObject*> removals_;
  Camera* camera_ = nullptr;  // in allObjects_; null again once it is removed
  std::vector<std::shared_ptr<SceneObject>> allObjects_;
  std::shared_ptr<Texture> sceneTexture_;
  std::shared_ptr<Surface> sceneSurface_;
  std::unique_ptr<Mesh> quadMesh_;
  bool quadCreated_ = false;

  // The picked objects of the render list, noted while drawing it (reused).
  std::vector<const SceneObject*> pickedInList_;
  void drawPickedBoxes();  // and the marked box
  // Where drawPickedBoxes puts the box of a picked object: centred on its
  // picked box, of its size (signed).
  static void pickedBox(const SceneObject& object, Vector4* centre, Vector4* size);
  bool markedBoxShown_ = false;
  Vector4 markedLo_, markedHi_;
  void drawMarkedBox();
  std::vector<LitBeam> litBeams_;
  void drawLitBeams();

  // Change tracking (scene_changes.cpp).
  uint64_t changeVersion_ = 1;
  FrameWork work_;
  Matrix4 rootParent_;  // the parent matrix the root's world was made with
  // Objects of allObjects_ with their own walk, in the order they joined;
  // objects of allObjects_ whose picked flag was set since the last update.
  std::vector<SceneObject*> ownWalkers_;
  std::vector<SceneObject*> pickedNoted_;
  // Where the frame's walks from the root reach an object.
  struct Reach {
    bool update = false;      // the update walk calls or clears it
    bool world = false;       // the world walk calls or makes it
    bool boundsPath = false;  // the bounds walk makes its exact box
  };
  Reach reachOf(const SceneObject& object) const;
  void clearPickedFlags();
  void callOwnWalks(bool marksFound);
  void joinLists(SceneObject& object);
  // Drops the objects that left allObjects_ from those lists.
  void forgetObjectsLeft();

  // The render list's state (render_list.cpp, judged_list.cpp).
  bool listStale_ = true;     // membership, visibility, renderers or ids changed
  bool listRegular_ = false;  // each entry's renderer is its own object's, listed once
  size_t nullEntries_ = 0;    // null renderers in the list
  void rebuildRenderList();
  void placeMeshObjects();
  void drawEveryEntry();
  void drawJudged();
  // The judgement of each entry of a regular list (its object, what is drawn
  // of it) under judgedKey_; objects whose box or mesh changed since are
  // judged again one by one, up to rejudgeLimit() of them, else all.
  struct JudgedEntry {
    SceneObject* object;
    DrawChoice choice;
  };
  struct JudgeKey {
    const Device* device = nullptr;
    bool judges = false;
    Matrix4 view, projection;
    Viewport viewport;
    bool operator==(const JudgeKey& other) const;
  };
  std::vector<JudgedEntry> judged_;
  bool judgedValid_ = false;
  bool rejudgeAll_ = true;
  std::vector<SceneObject*> rejudge_;
  JudgeKey judgedKey_;
  DetailJudge judge_;
  JudgeKey currentJudgeKey() const;
  size_t rejudgeLimit() const { return judged_.size() / 8 + 16; }
  void noteRejudge(SceneObject& object);
  static DrawChoice judgeObject(const DetailJudge& judge, SceneObject& object);
  void judgeAll(const JudgeKey& key);
  void judgeAgain();
  void drawEntry(const SceneObject& object, Renderer& renderer, MeshDetail detail);
  // Notes in pickedInList_ the picked objects of the list, from those noted.
  void notePickedOfNoted();
  void drawRenderListObjects(DrawPass& pass);  // notes the picked ones in pickedInList_
  // Through listDrawer, when it may and does draw the list.
  bool drawListRetained(DrawPass& pass);
  void clearRendererList();

  struct KeptPicture {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Surface> surface;
    PictureKey key;
    bool valid = false;
    bool complete = true;   // the full picture of key (else a moving one)
    bool refining = false;  // shares of the full picture are in refinement
    std::shared_ptr<Texture> refinementTexture;
    std::shared_ptr<Surface> refinement;
  };
  KeptPicture picture_;
  bool pictureReused_ = false;
  uint64_t contentVersion_ = 0;
  bool preparePictureTarget();
  bool prepareRefinementTarget();
  void releasePicture();
  void drawListIntoPicture(const PictureKey& key, DrawPass& pass);
  void drawMovingPicture(const PictureKey& key);
  void refinePicture(const PictureKey& key);
  void drawFullPicture(const PictureKey& key);
  double frameBegan_ = 0.0;  // wall-clock seconds at the frame's updateTimer
  // Where the boxes around pickedInList_ may be drawn (empty: nowhere).
  Viewport drawnOverArea(const PictureKey& key) const;
  // The device of the scene and of every renderer it holds.
  void setDevice(Device* device);
  void createSceneTexture();
  void releaseSceneTexture();
  void clearObjectList();
  void leaveParents();
  // Empties removals_, their objects no longer noted as scheduled.
  void forgetRemovals();
};

}  // namespace arbolux
