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
// Change tracking: what a frame computes of an object (world matrix, world
// box) depends only on its inputs (position, rotation, local box, flags,
// links), so a scene recomputes only what changed since its last frame. The
// inputs are therefore private and change through the operations below, each
// of which marks the object (and its ancestors, as having a change below)
// for the scene's next frame; see scene_changes.cpp. The outputs of the walks
// (world, worldBoxMin/Max) stay readable fields.
//
// Size budget: one object per file of a scanned tree, so the base stays at
// 208 bytes on 64-bit systems (the world matrix and the boxes are most of
// it; box corners are made on demand, not kept; the inputs keep no w; no
// reference to itself: a scene finds an object's shared reference in its
// lists).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/child_list.h"
#include "math/matrix.h"

namespace arbolux {

class Scene;
class Renderer;
class MeshObject;

class SceneObject {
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
  // The world box the scene frames the object with while it is picked: its
  // own world box, unless it stands for many things and one of them was picked.
  virtual void pickedBox(Vector4* lo, Vector4* hi) const {
    *lo = getWorldBoxMin();
    *hi = getWorldBoxMax();
  }
  virtual void directionToWorld(Vector4* out, const Vector4& in) const;

  // Non-virtual operations.
  void setScene(Scene* scene) { scene_ = scene; }
  Scene* getScene() const { return scene_; }
  // Position, rotation and local box keep x, y and z; their w reads 1.
  Vector4 getPosition() const { return {position_.x, position_.y, position_.z}; }
  Vector4 getRotation() const { return {rotation_.x, rotation_.y, rotation_.z}; }
  Vector4 getWorldPosition() const;
  const Matrix4* getWorld() const { return &world; }
  SceneObject* getParent() const { return parent_; }
  const ChildList& getChildren() const { return children_; }
  // Both make this object the child's parent without taking the child out of
  // an old parent's list, and return the position of the new entry. A null
  // child is not added (the result is then SIZE_MAX).
  size_t addChild(const std::shared_ptr<SceneObject>& child);
  size_t addChildFront(const std::shared_ptr<SceneObject>& child);
  // Lets reorder permute the child list in place (it must neither add nor
  // drop entries).
  template <class Reorder>
  void reorderChildren(Reorder reorder) {
    reorder(children_);
    markChanged(kLinks);
  }
  // setVisible and setFrozen set the flag on this object and all its
  // descendants; the Flag forms on this object alone.
  void setVisible(bool visible);
  void setFrozen(bool frozen);
  void setVisibleFlag(bool visible);
  void setFrozenFlag(bool frozen);
  bool isFrozen() const { return frozen_; }
  bool isVisible() const { return visible_; }
  // Set by picking, cleared by the frame's update.
  void setPicked(bool picked);
  bool isPicked() const { return picked_; }
  bool hasRenderer() const { return rendererAttached_; }
  // The attached renderer without taking a reference (null when none).
  Renderer* rendererPointer() const { return renderer_.get(); }
  Vector4 getLocalBoxMin() const { return {localBoxMin_.x, localBoxMin_.y, localBoxMin_.z}; }
  Vector4 getLocalBoxMax() const { return {localBoxMax_.x, localBoxMax_.y, localBoxMax_.z}; }
  void setLocalBox(const Vector4& lo, const Vector4& hi);
  Vector4 getWorldBoxMin() const { return Vector4(worldBoxMin); }
  Vector4 getWorldBoxMax() const { return Vector4(worldBoxMax); }
  bool isWorldBoxExact() const { return worldBoxExact_; }
  // Exact world box from the eight local corners, children first (visible,
  // not frozen ones only).
  void updateWorldBounds();
  // The exact world box: the stored one when the bounds walk made it, else
  // made now from the current world matrix (and not stored).
  void exactWorldBox(Vector4* lo, Vector4* hi) const;
  // The local box's eight corners in world space under the current world
  // matrix (made on demand: a tree of a million objects keeps none).
  void worldBoxCorners(Vector4 corners[8]) const;
  // updateWorldMatrix(parentWorld) then updateWorldBounds(), with the same
  // results, in one walk: each object's box is made while its matrix is
  // still in the cache.
  void updateWorldMatricesAndBounds(const Matrix4* parentWorld);
  // This object as a MeshObject, or null (no RTTI on the drawing path).
  MeshObject* asMeshObject();
  const MeshObject* asMeshObject() const;
  // True for classes that replace update, updateWorldMatrix or localToWorld
  // (the camera): the walks then call their virtual operations instead of
  // descending, and the box arithmetic goes through their localToWorld.
  bool ownsUpdateWalk() const { return ownsUpdateWalk_; }

  // What a scene's next frame has to redo here (see scene_changes.cpp):
  // kSubtree: the world matrices and boxes of this object and its subtree;
  // kOwnBox: this object's box; kLinks: nothing, its children changed;
  // kBelow: a descendant carries a mark.
  enum Change : uint8_t { kSubtree = 1, kOwnBox = 2, kLinks = 4, kBelow = 8 };
  uint8_t pendingChanges() const { return changes_; }
  // How many child lists hold this object, entries counted.
  uint32_t listings() const { return listings_; }
  // Objects of this process held by more than one child list entry, or by a
  // list that is not their parent's. While there are any, the scenes walk in
  // full (their objects' links then no longer tell where a walk reaches).
  static int64_t irregularListings();

 protected:
  // Called by the constructors of such classes. A flag rather than a virtual
  // query, so that a walk reads nothing of an object beyond its flags and links.
  void setOwnsUpdateWalk() { ownsUpdateWalk_ = true; }
  void setIsMeshObject() { isMeshObject_ = true; }
  // Tells the object's scene (while its list holds the object) that the
  // render list, or what it judges, has to be made again.
  void tellSceneListChanged();
  void tellSceneMeshChanged();

  // Fields are grouped by the walks that read them, so that a walk over a
  // million objects touches as few cache lines per object as it can: flags
  // and links first (update, render list), then the transform (world
  // matrices), then the boxes (bounds).
  Scene* scene_ = nullptr;

 private:
  bool picked_ : 1 = false;
  bool frozen_ : 1 = false;
  // The object's own visibility flag.
  bool visible_ : 1 = true;
  bool rendererAttached_ : 1 = false;
  // The world box was made from the eight corners (the bounds walk), not the
  // provisional one of updateWorldMatrix (two corners, which need not hold
  // the object).
  bool worldBoxExact_ : 1 = false;
  bool isMeshObject_ : 1 = false;  // set by MeshObject
  bool ownsUpdateWalk_ : 1 = false;
  bool irregular_ : 1 = false;   // counted in irregularListings()
  bool pickNoted_ : 1 = false;   // in its scene's list of picked objects
  bool ownNoted_ : 1 = false;    // in its scene's list of objects with their own walk
  bool removalNoted_ : 1 = false;  // in its scene's removals (what a set of them would tell)

 protected:
  // MeshObject's, kept among these bits rather than in bytes of its own.
  bool meshReady_ : 1 = false;

 private:
  uint8_t changes_ = 0;          // Change bits
  uint32_t listings_ = 0;

 public:
  // How many entries of its scene's object list hold this object (kept by
  // Scene; lets the scene find its shared reference without a search).
  uint32_t sceneListCount = 0;

 private:
  // The walk that last made this object's exact box (see world_bounds.cpp).
  uint32_t boundsStamp_ = 0;

  SceneObject* parent_ = nullptr;
  ChildList children_;
  std::shared_ptr<Renderer> renderer_;
  Vector3 position_;
  Vector3 rotation_;  // x pitch, y yaw, z roll (radians)

 public:
  Matrix4 world;

 private:
  Vector3 localBoxMin_;
  Vector3 localBoxMax_;

 public:
  // Points, kept without their w (1), as the local box is.
  Vector3 worldBoxMin{-0.1f, -0.1f, -0.1f};
  Vector3 worldBoxMax{0.1f, 0.1f, 0.1f};

 private:
  // Sets bits of changes_ and kBelow on every ancestor up to the first that
  // has it already.
  void markChanged(uint8_t change);
  void movedNow();
  void listedBy(const SceneObject& owner, const SceneObject* previousParent);
  void unlistedBy(const SceneObject& owner, uint32_t entries);
  // Whether an entry of its parent's list holds it (only then is the parent
  // known to exist).
  bool inParentList() const;
  void eraseChild(SceneObject& child);
  void computeWorld(const Matrix4& parentWorld);
  void setProvisionalBox();
  void computeOwnBounds();
  void boundsWalk(uint32_t stamp);
  static uint32_t nextBoundsStamp();
  void finishBox(bool exact, uint32_t stamp);
  void releaseChildren();
  friend class Camera;
  friend class Scene;
  friend class ChangeWalk;
};

}  // namespace arbolux
