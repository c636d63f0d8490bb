// The marked box: the box object's wire frame around a world box, drawn
// nine times with the projection moved by a pixel either way (lines three
// pixels thick, as the device draws lines of one), lit by its emissive
// colour alone and without the depth test. Every state it changes is set
// back, so that the kept picture's key is the same after it.
#include <cmath>

#include "engine/box_object.h"
#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

namespace {

// proj followed by a shift of the clip-space position by (dx, dy) times w:
// a shift by (dx, dy) in normalised device coordinates.
Matrix4 shifted(const Matrix4& proj, float dx, float dy) {
  Matrix4 m = proj;
  for (int row = 0; row < 4; ++row) {
    m.m[row][0] += dx * proj.m[row][3];
    m.m[row][1] += dy * proj.m[row][3];
  }
  return m;
}

Material emissiveOnly(const ColorValue& colour) {
  Material m;
  m.diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
  m.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
  m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = colour;
  return m;
}

}  // namespace

void Scene::setMarkedBox(const Vector4& lo, const Vector4& hi) {
  markedLo_ = lo;
  markedHi_ = hi;
  markedBoxShown_ = true;
}

void Scene::drawMarkedBox() {
  if (!markedBoxShown_ || !device_ || !boxObject_ || !boxObject_->mesh) return;
  const Vector4 size = markedHi_ - markedLo_;
  const Vector4 centre = markedLo_ + size / 2.0f;
  boxObject_->setBoxSize(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
  Device& device = *device_;
  const Viewport viewport = device.getViewport();
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const Matrix4 projection = device.getTransform(TransformState::Projection);
  const Material material = device.getMaterial();
  const RenderState kept[] = {RenderState::ZEnable, RenderState::Lighting, RenderState::FillMode,
                              RenderState::CullMode};
  uint32_t values[std::size(kept)];
  for (size_t i = 0; i < std::size(kept); ++i) values[i] = device.getRenderState(kept[i]);

  device.beginScene();
  device.setTransform(TransformState::World, matrixTranslation(centre.x, centre.y, centre.z));
  device.setRenderState(RenderState::ZEnable, 0);
  device.setRenderState(RenderState::Lighting, 1);
  device.setRenderState(RenderState::FillMode, FILL_WIREFRAME);
  device.setRenderState(RenderState::CullMode, CULL_CCW);
  device.setMaterial(emissiveOnly(kMarkedBoxColour));
  const float pixelX = 2.0f / static_cast<float>(viewport.width);
  const float pixelY = 2.0f / static_cast<float>(viewport.height);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      device.setTransform(TransformState::Projection,
                          shifted(projection, static_cast<float>(dx) * pixelX,
                                  static_cast<float>(dy) * pixelY));
      device.drawSubset(*boxObject_->mesh, 0);
    }
  device.setTransform(TransformState::Projection, projection);
  device.setMaterial(material);
  for (size_t i = 0; i < std::size(kept); ++i) device.setRenderState(kept[i], values[i]);
  device.endScene();
}

}  // namespace arbolux
