// SceneObject: transforms, local box, flags, renderer and destruction. The
// links and the marks of change tracking are in scene_object_links.cpp, the
// walks over a subtree in scene_object_walks.cpp, the world box in
// world_bounds.cpp.
#include "engine/scene_object.h"

#include "engine/mesh_object.h"
#include "engine/scene.h"

namespace arbolux {

static_assert(sizeof(void*) != 8 || sizeof(SceneObject) <= 256,
              "SceneObject grew past its size budget (see scene_object.h)");

namespace {
// While an object is being destroyed, the children it was the last owner of
// wait here instead of being destroyed inside its destructor; the outermost
// destructor releases them one by one, so deep chains never recurse.
thread_local std::vector<std::shared_ptr<SceneObject>>* pendingReleases = nullptr;

}  // namespace

SceneObject::SceneObject() = default;

SceneObject::~SceneObject() {
  renderer_.reset();
  releaseChildren();
}

void SceneObject::releaseChildren() {
  if (children_.empty()) return;
  for (const auto& child : children_)
    if (child) child->unlistedBy(*this, 1);
  // A child that outlives this object must not point back at it.
  for (const auto& child : children_)
    if (child && child->parent_ == this) child->parent_ = nullptr;
  if (pendingReleases) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
      pendingReleases->push_back(std::move(*it));
    children_.clear();
    return;
  }
  std::vector<std::shared_ptr<SceneObject>> pending;
  pending.reserve(children_.size());
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    pending.push_back(std::move(*it));
  children_.clear();
  pendingReleases = &pending;
  while (!pending.empty()) {
    std::shared_ptr<SceneObject> next = std::move(pending.back());
    pending.pop_back();
    next.reset();  // may append the released object's own children to pending
  }
  pendingReleases = nullptr;
}

void SceneObject::setRenderer(std::shared_ptr<Renderer> newRenderer) {
  renderer_ = std::move(newRenderer);
  rendererAttached_ = true;
  tellSceneListChanged();
}

void SceneObject::removeRenderer() {
  if (!rendererAttached_) return;
  rendererAttached_ = false;
  if (scene_) scene_->dropRenderer(renderer_.get());
  renderer_.reset();
  tellSceneListChanged();
}

std::shared_ptr<Renderer> SceneObject::getRenderer() const { return renderer_; }

void SceneObject::moveBy(const Vector4& v) { moveBy(v.x, v.y, v.z); }

void SceneObject::moveBy(float x, float y, float z) {
  position_.x += x;
  position_.y += y;
  position_.z += z;
  movedNow();
}

void SceneObject::turnBy(float x, float y, float z) {
  rotation_.x += x;
  rotation_.y += y;
  rotation_.z += z;
  movedNow();
}

void SceneObject::setPosition(const Vector4& v) {
  position_ = v.xyz();
  movedNow();
}

void SceneObject::setPosition(float x, float y, float z) {
  position_.x = x;
  position_.y = y;
  position_.z = z;
  movedNow();
}

void SceneObject::setRotation(const Vector4& v) {
  rotation_ = v.xyz();
  movedNow();
}

void SceneObject::setRotation(float x, float y, float z) {
  rotation_.x = x;
  rotation_.y = y;
  rotation_.z = z;
  movedNow();
}

// An object with its own walk makes its matrix every frame anyway (the
// camera moves every frame), so its moves mark nothing.
void SceneObject::movedNow() {
  if (!ownsUpdateWalk_) markChanged(kSubtree);
}

void SceneObject::setLocalBox(const Vector4& lo, const Vector4& hi) {
  localBoxMin_ = lo.xyz();
  localBoxMax_ = hi.xyz();
  markChanged(kOwnBox);
}

void SceneObject::setVisibleFlag(bool value) {
  visible_ = value;
  markChanged(kSubtree);
  tellSceneListChanged();
}

void SceneObject::setFrozenFlag(bool value) {
  frozen_ = value;
  markChanged(kSubtree);
  tellSceneListChanged();
}

void SceneObject::localToWorld(Vector4* out, const Vector4& in) const {
  *out = vec4Transform(in, world);
}

// Through localToWorld, so that a camera yields its axes through its inverse view.
void SceneObject::directionToWorld(Vector4* out, const Vector4& in) const {
  Vector4 moved, origin;
  localToWorld(&moved, in);
  localToWorld(&origin, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
  *out = Vector4(moved.x - origin.x, moved.y - origin.y, moved.z - origin.z, moved.w);
}

Vector4 SceneObject::getWorldPosition() const {
  Vector4 out;
  localToWorld(&out, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
  return out;
}

MeshObject* SceneObject::asMeshObject() {
  return isMeshObject_ ? static_cast<MeshObject*>(this) : nullptr;
}

const MeshObject* SceneObject::asMeshObject() const {
  return isMeshObject_ ? static_cast<const MeshObject*>(this) : nullptr;
}

}  // namespace arbolux
