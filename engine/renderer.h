#pragma once
// A renderer draws one scene object. It refers back to its object weakly, so
// object and renderer never keep each other alive. A renderer that draws any
// object (drawsAny) is bound to none: one serves every object it is attached
// to, as the beams of a tree share one (a renderer each would cost 80 bytes
// a beam).
#include <cstdint>
#include <memory>

#include "render/device.h"

namespace arbolux {

class SceneObject;
class MeshObject;
class Scene;
class Device;

class Renderer {
 public:
  Renderer() = default;
  virtual ~Renderer() = default;

  // Draws the object, a cylinder mesh in the detail the render list chose.
  virtual void render(MeshDetail detail) = 0;
  // Draws object, the one objectFor gave for an entry of the render list:
  // a bound renderer draws its own object (render).
  virtual void renderObject(const SceneObject& object, MeshDetail detail);
  virtual void onAttached() = 0;
  virtual void onLostDevice(void* user) = 0;
  virtual void onDestroyDevice(void* user) = 0;
  virtual int onResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user) = 0;

  // Binds the object (the scene is told, as the render list refers to it).
  void setObject(const std::shared_ptr<SceneObject>& object);
  std::shared_ptr<SceneObject> lockObject() const { return object_.lock(); }
  // The object without taking a reference (null once it is gone); only valid
  // while something holds it.
  SceneObject* peekObject() const { return object_.expired() ? nullptr : objectRaw_; }
  bool isObjectSet() const { return objectSet_; }
  bool drawsAny() const { return drawsAny_; }
  // What the render list's entry for an object this renderer is attached to
  // draws: the bound object (null when unset or gone), or, drawing any, the
  // entry's own object.
  SceneObject* objectFor(SceneObject* entry) const { return drawsAny_ ? entry : peekObject(); }
  // Whether the entry for object draws object itself (objectFor(object) is it).
  bool drawsItself(const SceneObject& object) const { return drawsAny_ || peekObject() == &object; }
  void setScene(Scene* scene) { scene_ = scene; }
  Scene* getScene() const { return scene_; }
  // The device to draw with, handed over by the scene (null: none).
  void setDevice(Device* device) { device_ = device; }
  Device* getDevice() const { return device_; }
  // The id is the render list's sort key: a change tells the scene.
  void setId(int32_t id);
  int32_t getId() const { return id_; }
  // How many entries of its scene's renderer list hold this renderer (kept
  // by Scene): only then does the renderer tell the scene of its changes.
  uint32_t sceneListCount = 0;
  // While a scene purges its removals: how many of this renderer's entries
  // the removed objects still take out of its renderer list (kept by Scene).
  uint32_t dropsPending = 0;

 protected:
  std::weak_ptr<SceneObject> object_;
  SceneObject* objectRaw_ = nullptr;  // what object_ refers to, for peekObject
  Device* device_ = nullptr;
  Scene* scene_ = nullptr;
  bool objectSet_ = false;
  bool drawsAny_ = false;
  int32_t id_ = 1;

 private:
  void tellScene();
};

// What the render list's entry for entry draws: its renderer's objectFor
// (null: it has no renderer, or its renderer's object is gone).
SceneObject* objectDrawnFor(SceneObject* entry);

// The fixed-function states of a lit mesh (culling, lighting, solid fill,
// linear filtering), as MeshRenderer and the retained beams draw with them.
void setLitStates(Device& device);

class MeshRenderer final : public Renderer {
 public:
  // drawsAny: one renderer for many mesh objects (see Renderer).
  explicit MeshRenderer(bool drawsAny = false);
  void render(MeshDetail detail) override;
  void renderObject(const SceneObject& object, MeshDetail detail) override;
  void onAttached() override {}
  void onLostDevice(void*) override {}
  void onDestroyDevice(void*) override {}
  int onResetDevice(Device*, const SurfaceDesc&, void*) override { return 0; }

 private:
  void drawMeshObject(const MeshObject* object, MeshDetail detail);
};

}  // namespace arbolux
