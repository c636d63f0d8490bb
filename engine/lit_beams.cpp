// Lit beams: drawn after the list (or over the kept picture's copy, whose
// depth is copied where they lie) as their renderers draw them in full, in
// the material they were lit with. Equal depths pass, so a beam's own
// visible pixels take the new colour and the hidden ones stay hidden.
#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

void Scene::drawLitBeams() {
  if (!device_ || litBeams_.empty()) return;
  Device& device = *device_;
  for (const LitBeam& lit : litBeams_) {
    const CylinderMesh mesh(lit.cylinder);
    device.beginScene();
    setLitStates(device);
    device.setTransform(TransformState::World, lit.world);
    device.setMaterial(lit.material);
    device.drawSubset(mesh, 0, MeshDetail::full);
    device.endScene();
  }
}

}  // namespace arbolux
