// SceneObject: transforms, renderer, hierarchy and destruction. The walks
// over a subtree are in scene_object_walks.cpp, the world box in world_bounds.cpp.
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/mesh_object.h"
#include "engine/scene.h"

namespace arbolux {

static_assert(sizeof(void*) != 8 || sizeof(SceneObject) <= 384,
              "SceneObject grew past its size budget (see scene_object.h)");

namespace {
// While an object is being destroyed, the children it was the last owner of
// wait here instead of being destroyed inside its destructor; the outermost
// destructor releases them one by one, so deep chains never recurse.
thread_local std::vector<std::shared_ptr<SceneObject>>* pendingReleases = nullptr;

size_t eraseAll(std::vector<std::shared_ptr<SceneObject>>& list, const SceneObject* object) {
  const auto end = std::remove_if(list.begin(), list.end(),
                                  [object](const auto& entry) { return entry.get() == object; });
  const size_t erased = static_cast<size_t>(list.end() - end);
  list.erase(end, list.end());
  return erased;
}
}  // namespace

SceneObject::SceneObject() = default;

SceneObject::~SceneObject() {
  renderer.reset();
  releaseChildren();
}

void SceneObject::releaseChildren() {
  if (children.empty()) return;
  // A child that outlives this object must not point back at it.
  for (const auto& child : children)
    if (child && child->parent == this) child->parent = nullptr;
  if (pendingReleases) {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pendingReleases->push_back(std::move(*it));
    children.clear();
    return;
  }
  std::vector<std::shared_ptr<SceneObject>> pending;
  pending.reserve(children.size());
  for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(std::move(*it));
  children.clear();
  pendingReleases = &pending;
  while (!pending.empty()) {
    std::shared_ptr<SceneObject> next = std::move(pending.back());
    pending.pop_back();
    next.reset();  // may append the released object's own children to pending
  }
  pendingReleases = nullptr;
}

void SceneObject::setRenderer(std::shared_ptr<Renderer> newRenderer) {
  renderer = std::move(newRenderer);
  rendererAttached = true;
}

void SceneObject::removeRenderer() {
  if (!rendererAttached) return;
  rendererAttached = false;
  if (scene_) scene_->dropRenderer(renderer.get());
  renderer.reset();
}

std::shared_ptr<Renderer> SceneObject::getRenderer() const { return renderer; }

void SceneObject::moveBy(const Vector4& v) { moveBy(v.x, v.y, v.z); }

void SceneObject::moveBy(float x, float y, float z) {
  position.x += x;
  position.y += y;
  position.z += z;
}

void SceneObject::turnBy(float x, float y, float z) {
  rotation.x += x;
  rotation.y += y;
  rotation.z += z;
}

void SceneObject::setPosition(const Vector4& v) { position = v; }

void SceneObject::setPosition(float x, float y, float z) {
  position.x = x;
  position.y = y;
  position.z = z;
}

void SceneObject::setRotation(const Vector4& v) { rotation = v; }

void SceneObject::setRotation(float x, float y, float z) {
  rotation.x = x;
  rotation.y = y;
  rotation.z = z;
}

void SceneObject::removeChild(const std::shared_ptr<SceneObject>& child) {
  if (child) eraseAll(children, child.get());
}

void SceneObject::removeChildAt(size_t index) {
  if (index >= children.size()) return;
  const SceneObject* object = children[index].get();
  eraseAll(children, object);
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

size_t SceneObject::addChild(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  child->parent = this;
  children.push_back(child);
  return children.size() - 1;
}

size_t SceneObject::addChildFront(const std::shared_ptr<SceneObject>& child) {
  if (!child) return SIZE_MAX;
  child->parent = this;
  children.insert(children.begin(), child);
  return 0;
}

MeshObject* SceneObject::asMeshObject() {
  return isMeshObject_ ? static_cast<MeshObject*>(this) : nullptr;
}

}  // namespace arbolux
