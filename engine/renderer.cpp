#include "engine/renderer.h"

namespace arbolux {

void Renderer::setObject(const std::shared_ptr<SceneObject>& object) {
  object_ = object;
  objectRaw_ = object.get();
  objectSet_ = true;
}

}  // namespace arbolux
