#include "engine/renderer.h"

#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

Renderer::Renderer() : device_(currentDevice()) {}

void Renderer::setObject(const std::shared_ptr<SceneObject>& object) {
  object_ = object;
  objectRaw_ = object.get();
  objectSet_ = true;
}

Device* Renderer::drawingDevice() const {
  // The scene follows the device's re-creation (and forgets a destroyed one);
  // a renderer made before any device existed draws once its scene has one.
  return scene_ ? scene_->getDevice() : device_;
}

}  // namespace arbolux
