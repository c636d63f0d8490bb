#pragma once
// Everything in a scene is a SceneObject: a position and Euler rotation, a
// world matrix derived from the parent's, local and world bounding boxes, an
// ordered list of shared children, flags that take a subtree out of updating
// and drawing, and an optional renderer.
//
// Trees may be very deep (a chain of 10,000 folders), so every walk over a
// subtree (update, world matrices, bounds, flags, kill, destruction) runs on
// an explicit stack in the same visiting order a recursion would use.
//
// Size budget: one object per file of a scanned tree, so the base stays at
// 384 bytes on 64-bit systems (the world matrix and the eight box corners
// are most of it).
#include <cstdint>
#include <memory>
#include <vector>

#include "math/matrix.h"

namespace arbolux {

class Scene;
class Renderer;
class MeshObject;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject();
  virtual ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // What a subclass may override.
  virtual void setRenderer(std::shared_ptr<Renderer> renderer);
  virtual void removeRenderer();
  virtual std::shared_ptr<Renderer> getRenderer() const;
  virtual void moveBy(const Vector4& v);
  virtual void moveBy(float x, float y, float z);
  virtual void turnBy(float x, float y, float z);
  virtual void setPosition(const Vector4& v);
  virtual void setPosition(float x, float y, float z);
  virtual void setRotation(const Vector4& v);
  virtual void setRotation(float x, float y, float z);
  // Erases every entry that refers to child; child->parent is left as it was.
  virtual void removeChild(const std::shared_ptr<SceneObject>& child);
  // Erases every entry that refers to the object at index (none when out of range).
  virtual void removeChildAt(size_t index);
  // Schedules every descendant for removal, each subtree in post-order.
  virtual void killChildren();
  // killChildren, then schedules this object.
  virtual void kill();
  // Clears picked, then updates every child that is not frozen.
  virtual void update(float seconds);
  // world = [R x] T x parent (null parent: identity); skips a frozen subtree;
  // then the provisional world box from the two transformed local corners.
  virtual void updateWorldMatrix(const Matrix4* parentWorld);
  virtual void localToWorld(Vector4* out, const Vector4& in) const;
  virtual void directionToWorld(Vector4* out, const Vector4& in) const;

  // Non-virtual operations.
  void setScene(Scene* scene) { scene_ = scene; }
  Scene* getScene() const { return scene_; }
  Vector4 getPosition() const { return position; }
  Vector4 getRotation() const { return rotation; }
  Vector4 getWorldPosition() const;
  const Matrix4* getWorld() const { return &world; }
  SceneObject* getParent() const { return parent; }
  const std::vector<std::shared_ptr<SceneObject>>& getChildren() const { return children; }
  // Both make this object the child's parent without taking the child out of
  // an old parent's list, and return the position of the new entry. A null
  // child is not added (the result is then SIZE_MAX).
  size_t addChild(const std::shared_ptr<SceneObject>& child);
  size_t addChildFront(const std::shared_ptr<SceneObject>& child);
  void setVisible(bool visible);
  void setFrozen(bool frozen);
  bool isFrozen() const { return frozen; }
  bool isVisible() const { return visible; }
  bool hasRenderer() const { return rendererAttached; }
  const Vector4* getWorldBoxMin() const { return &worldBoxMin; }
  const Vector4* getWorldBoxMax() const { return &worldBoxMax; }
  // Exact world box from the eight local corners, children first (visible,
  // not frozen ones only).
  void updateWorldBounds();
  // The exact world box: the stored one when the bounds walk made it, else
  // made now from the current world matrix (and not stored).
  void exactWorldBox(Vector4* lo, Vector4* hi) const;
  // updateWorldMatrix(parentWorld) then updateWorldBounds(), with the same
  // results, in one walk: each object's box is made while its matrix is
  // still in the cache.
  void updateWorldMatricesAndBounds(const Matrix4* parentWorld);
  // This object as a MeshObject, or null (no RTTI on the drawing path).
  MeshObject* asMeshObject();
  // True for classes that replace update, updateWorldMatrix or localToWorld
  // (the camera): the walks then call their virtual operations instead of
  // descending, and the box arithmetic goes through their localToWorld.
  bool ownsUpdateWalk() const { return ownsUpdateWalk_; }

 protected:
  // Called by the constructors of such classes. A flag rather than a virtual
  // query, so that a walk reads nothing of an object beyond its flags and links.
  void setOwnsUpdateWalk() { ownsUpdateWalk_ = true; }

  // Fields are grouped by the walks that read them, so that a walk over a
  // million objects touches as few cache lines per object as it can: flags
  // and links first (update, render list), then the transform (world
  // matrices), then the boxes (bounds).
 public:
  Scene* scene_ = nullptr;
  // Set by picking, cleared by update.
  bool picked = false;
  bool frozen = false;
  // The object's own visibility flag (setVisible recurses; builders may set this alone).
  bool visible = true;
  bool rendererAttached = false;
  // The world box was made from the eight corners (the bounds walk), not the
  // provisional one of updateWorldMatrix (two corners, which need not hold
  // the object).
  bool worldBoxExact = false;

 protected:
  bool isMeshObject_ = false;  // set by MeshObject
  bool ownsUpdateWalk_ = false;

 public:
  // How many entries of its scene's object list hold this object (kept by
  // Scene; lets the scene find its shared reference without a search).
  uint32_t sceneListCount = 0;

 private:
  // The walk that last made this object's exact box (see world_bounds.cpp).
  uint32_t boundsStamp_ = 0;

 public:
  SceneObject* parent = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children;
  std::shared_ptr<Renderer> renderer;
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 rotation{0.0f, 0.0f, 0.0f, 1.0f};  // x pitch, y yaw, z roll (radians)
  Matrix4 world;
  Vector4 localBoxMin{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 localBoxMax{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 worldBoxMin{-0.1f, -0.1f, -0.1f, 1.0f};
  Vector4 worldBoxMax{0.1f, 0.1f, 0.1f, 1.0f};
  Vector4 boxCorners[8];  // the local box's corners in world space (updateWorldBounds)

 private:
  void computeWorld(const Matrix4& parentWorld);
  void setProvisionalBox();
  void computeOwnBounds();
  void boundsWalk(uint32_t stamp);
  void finishBox(bool exact, uint32_t stamp);
  void releaseChildren();
  friend class Camera;
};

}  // namespace arbolux
