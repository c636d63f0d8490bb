/*
 * Binds renderers to objects and resolves what a render list entry draws. Changing the bound
 * object or the id notifies the scene, but only once the renderer is in its list.
 */
#include "engine/renderer.h"

#include "engine/scene.h"

namespace arbolux {

void Renderer::setObject(const std::shared_ptr<SceneObject>& object) {
  object_ = object;
  objectRaw_ = object.get();
  objectSet_ = true;
  tellScene();
}

SceneObject* objectDrawnFor(SceneObject* entry) {
  Renderer* renderer = entry->rendererPointer();
  return renderer ? renderer->objectFor(entry) : nullptr;
}

void Renderer::renderObject(const SceneObject&, MeshDetail detail) { render(detail); }

void Renderer::setId(int32_t id) {
  id_ = id;
  tellScene();
}

void Renderer::tellScene() {
  if (scene_ && sceneListCount != 0) scene_->renderListChanged();
}

}  // namespace arbolux
