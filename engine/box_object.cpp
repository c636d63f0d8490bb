/*
 * Fills a box mesh in two stages: the constructor creates it with empty buffers, and each
 * setBoxSize scales the unit corners, writes both buffers and marks the mesh ready.
 */
#include "engine/box_object.h"

#include <cstring>

namespace arbolux {

namespace {
// Corners as signs of the half extents, and the triangles in buffer order.
constexpr float kCorners[8][3] = {
    {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1},
    {-1, 1, 1},  {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},
};
// Two triangles a face, in the order -y, +y, -z, +z, -x, +x.
constexpr uint16_t kIndices[36] = {
    0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 1, 5, 6, 1, 6, 2,
    0, 7, 4, 0, 3, 7, 0, 4, 1, 5, 1, 4, 7, 3, 2, 7, 2, 6,
};
}  // namespace

BoxObject::BoxObject() { meshSlot() = createMeshFvf(12, 8, MESH_MANAGED, FVF_XYZ); }

void BoxObject::setBoxSize(float x, float y, float z) {
  halfExtents = Vector3(x * 0.5f, y * 0.5f, z * 0.5f);
  // Without a mesh, just the new half extents are kept.
  if (!mesh) return;
  auto* vertices = static_cast<uint8_t*>(mesh->lockVertexBuffer(0));
  const uint32_t stride = mesh->bytesPerVertex();
  for (int i = 0; i < 8; ++i) {
    const float xyz[3] = {kCorners[i][0] * halfExtents.x, kCorners[i][1] * halfExtents.y,
                          kCorners[i][2] * halfExtents.z};
    std::memcpy(vertices + i * stride, xyz, sizeof(xyz));
  }
  mesh->unlockVertexBuffer();
  std::memcpy(mesh->lockIndexBuffer(0), kIndices, sizeof(kIndices));
  mesh->unlockIndexBuffer();
  setMeshReady(true);
}

}  // namespace arbolux
