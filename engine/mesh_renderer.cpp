// MeshRenderer: draws a MeshObject with the fixed-function states, lit with
// its materials, or as an unlit wire frame when it has none (the box).
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "render/device.h"

namespace arbolux {

namespace {
// Draws subset 0 alone, unlit. Fill mode is device state that outlasts this call, so solid fill is
// put back for whatever is drawn next; lighting stays off until setLitStates turns it on.
void drawWireFrame(Device& device, const Mesh& mesh) {
  device.setRenderState(RenderState::CullMode, CULL_CCW);
  device.setRenderState(RenderState::Lighting, 0);
  device.setRenderState(RenderState::FillMode, FILL_WIREFRAME);
  device.drawSubset(mesh, 0);
  device.setRenderState(RenderState::FillMode, FILL_SOLID);
}

// A subset without a texture keeps the texture of the subset before it.
void drawLit(Device& device, const MeshObject& object, MeshDetail detail) {
  setLitStates(device);
  const size_t count = object.materialCount();
  object.withMesh([&](const Mesh& mesh) {
    // Subset i pairs with material i: with three materials and a texture on the first alone,
    // subsets 1 and 2 are drawn with that texture too.
    for (size_t i = 0; i < count; ++i) {
      device.setMaterial(object.material(i));
      if (Texture* texture = object.texture(i)) device.setTexture(0, texture);
      device.drawSubset(mesh, static_cast<uint32_t>(i), detail);
    }
  });
  // Unbinds the last texture, so that an untextured first subset of the next object does not pick
  // it up.
  device.setTexture(0, nullptr);
}
}  // namespace

void setLitStates(Device& device) {
  device.setRenderState(RenderState::CullMode, CULL_CCW);
  device.setRenderState(RenderState::Lighting, 1);
  device.setRenderState(RenderState::FillMode, FILL_SOLID);
  device.setSamplerState(0, SamplerState::MinFilter, TEXF_LINEAR);
  device.setSamplerState(0, SamplerState::MagFilter, TEXF_LINEAR);
  device.setSamplerState(0, SamplerState::MipFilter, TEXF_LINEAR);
}

MeshRenderer::MeshRenderer(bool drawsAny) {
  // Sort key of the render list: a renderer that keeps the base class's id of 1 is drawn before
  // this one.
  id_ = 30;
  drawsAny_ = drawsAny;
}

void MeshRenderer::render(MeshDetail detail) {
  if (drawsAny_) return;  // bound to no object
  // The lock keeps the object alive for the whole draw; one that is already gone gives null, and
  // nothing is drawn.
  const std::shared_ptr<SceneObject> object = lockObject();
  drawMeshObject(object ? object->asMeshObject() : nullptr, detail);
}

void MeshRenderer::renderObject(const SceneObject& object, MeshDetail detail) {
  if (!drawsAny_) {
    render(detail);
    return;
  }
  drawMeshObject(object.asMeshObject(), detail);
}

// A missing object or unready mesh still gets an empty beginScene/endScene pair. No materials
// selects the wire frame, one or more the lit path.
void MeshRenderer::drawMeshObject(const MeshObject* meshObject, MeshDetail detail) {
  Device* device = device_;
  if (!device) return;
  device->beginScene();
  if (meshObject && meshObject->isMeshReady() && meshObject->hasMesh()) {
    if (meshObject->materialCount() == 0) {
      meshObject->withMesh([&](const Mesh& mesh) { drawWireFrame(*device, mesh); });
    } else {
      drawLit(*device, *meshObject, detail);
    }
  }
  device->endScene();
}

}  // namespace arbolux
