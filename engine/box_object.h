#pragma once
// The wire-frame box that marks the object under the mouse (factory type 4):
// 8 vertices, 12 triangles, positions only, 16-bit indices, no materials.
#include "engine/mesh_object.h"

namespace arbolux {

class BoxObject : public MeshObject {
 public:
  BoxObject();  // creates the mesh; its buffers stay unfilled until setBoxSize
  // Full size; rewrites the vertices and indices and sets meshReady.
  void setBoxSize(float x, float y, float z);
  Vector3 halfExtents{2.0f, 2.0f, 2.0f};
  size_t materialCount() const override { return 0; }
  Material material(size_t) const override { return {}; }
};

}  // namespace arbolux
