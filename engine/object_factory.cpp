// The scene's object factory and the registration of objects and renderers.
#include <memory>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace arbolux {

namespace {
enum ObjectType : int { MeshObjectType = 1, CameraType = 2, BoxObjectType = 4 };

std::shared_ptr<SceneObject> makeObject(int type) {
  switch (type) {
    case MeshObjectType: return std::make_shared<MeshObject>();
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
  object->setScene(this);
  (parent ? parent : &rootObject_)->addChild(object);
  addObject(object);
  if (withRenderer && type != CameraType) attachRenderer(object, std::make_shared<MeshRenderer>());
  return object.get();
}

SceneObject* Scene::createObject(int type, bool withRenderer) {
  return createObject(type, &rootObject_, withRenderer);
}

SceneObject* Scene::createObject(int type, SceneObject* parent) {
  return createObject(type, parent, true);
}

SceneObject* Scene::createObject(int type) { return createObject(type, &rootObject_, true); }

void Scene::addObject(const std::shared_ptr<SceneObject>& object) {
  if (!object) return;
  allObjects_.push_back(object);
  ++object->sceneListCount;
}

void Scene::addRenderer(const std::shared_ptr<Renderer>& renderer) {
  renderers_.push_back(renderer);
}

void Scene::attachRenderer(const std::shared_ptr<SceneObject>& object,
                           const std::shared_ptr<Renderer>& renderer) {
  renderer->setScene(this);
  renderer->setDevice(device_);
  renderer->setObject(object);
  object->setRenderer(renderer);
  renderer->onAttached();
  addRenderer(renderer);
}

}  // namespace arbolux
