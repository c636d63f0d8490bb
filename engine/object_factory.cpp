// The scene's object factory, the adoption of objects made outside it, and the
// registration of objects and renderers.
#include <memory>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace arbolux {

namespace {
enum ObjectType : int { MeshObjectType = 1, CameraType = 2, BoxObjectType = 4 };

// Type 4 must stay a BoxObject and type 2 a Camera, as Scene::init casts the results without a
// check; a value such as 3 gives null.
std::shared_ptr<SceneObject> makeObject(int type) {
  switch (type) {
    case MeshObjectType: return std::make_shared<MaterialMeshObject>();
    case CameraType: return std::make_shared<Camera>();
    case BoxObjectType: return std::make_shared<BoxObject>();
    default: return nullptr;
  }
}
}  // namespace

// An unknown type makes nothing and changes nothing. A null parent stands
// for the root object.
SceneObject* Scene::createObject(int type, SceneObject* parent, bool withRenderer) {
  std::shared_ptr<SceneObject> object = makeObject(type);
  if (!object) return nullptr;
  // A camera gets no mesh renderer, even when the caller asks for one.
  adoptObject(object, parent ? parent : &rootObject_, withRenderer && type != CameraType);
  // The caller gets a plain pointer without ownership: allObjects_ holds the reference, so the
  // pointer lasts only until the scene lets the object go.
  return object.get();
}

SceneObject* Scene::createObject(int type, bool withRenderer) {
  return createObject(type, &rootObject_, withRenderer);
}

SceneObject* Scene::createObject(int type, SceneObject* parent) {
  return createObject(type, parent, true);
}

SceneObject* Scene::createObject(int type) { return createObject(type, &rootObject_, true); }

void Scene::adoptObject(const std::shared_ptr<SceneObject>& object, SceneObject* parent,
                        bool withRenderer) {
  adoptObject(object, parent, withRenderer ? std::make_shared<MeshRenderer>() : nullptr);
}

void Scene::adoptObject(const std::shared_ptr<SceneObject>& object, SceneObject* parent,
                        const std::shared_ptr<Renderer>& renderer) {
  object->setScene(this);
  if (parent) parent->addChild(object);
  addObject(object);
  if (renderer) attachRenderer(object, renderer);
}

void Scene::adoptObjects(std::vector<std::shared_ptr<SceneObject>> objects, bool withRenderers) {
  allObjects_.reserve(allObjects_.size() + objects.size());
  if (withRenderers) renderers_.reserve(renderers_.size() + objects.size());
  // Null leaves existing links alone: of a parent with five children, only the parent is put under
  // rootObject_, and the children stay where they are.
  for (const auto& object : objects)
    adoptObject(object, object->getParent() ? nullptr : &rootObject_, withRenderers);
}

void Scene::addObject(const std::shared_ptr<SceneObject>& object) {
  if (!object) return;
  allObjects_.push_back(object);
  // Counts the object's entries in allObjects_. Adding it twice gives 2, which makes
  // rebuildRenderList mark the list irregular, so drawing falls back to looking at every entry.
  ++object->sceneListCount;
  joinLists(*object);
  contentChanged();
}

// A null renderer still takes an entry, but has no count to raise.
void Scene::addRenderer(const std::shared_ptr<Renderer>& renderer) {
  renderers_.push_back(renderer);
  if (renderer) ++renderer->sceneListCount;
}

// Scene and device are set before onAttached, so an override can use them. A new renderer's
// setObject does not notify the scene, because its sceneListCount is still 0 until addRenderer
// runs at the end.
void Scene::attachRenderer(const std::shared_ptr<SceneObject>& object,
                           const std::shared_ptr<Renderer>& renderer) {
  renderer->setScene(this);
  renderer->setDevice(device_);
  if (!renderer->drawsAny()) renderer->setObject(object);
  object->setRenderer(renderer);
  renderer->onAttached();
  // One that draws any object is listed once, however many objects use it.
  if (!renderer->drawsAny() || renderer->sceneListCount == 0) addRenderer(renderer);
}

}  // namespace arbolux
