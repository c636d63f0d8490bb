#pragma once
// CPU-side meshes: buffers of vertices in a vertex format with 16- or 32-bit
// indices, and cylinders. A mesh is created and locked without any GPU context; the device uploads what it needs on the
// first draw. Cylinders keep only their parameters: all cylinders of the same
// slices and stacks share one unit geometry inside the device, and their
// vertices are produced only while a cylinder is locked.
#include <cstdint>
#include <memory>
#include <vector>

#include "math/vector.h"

namespace arbolux {

enum Fvf : uint32_t { FVF_XYZ = 0x002, FVF_NORMAL = 0x010, FVF_TEX1 = 0x100 };
enum MeshOptions : uint32_t { MESH_32BIT = 0x001, MESH_MANAGED = 0x220 };

// Per-mesh GPU data owned by the device implementation (freed with the mesh).
struct GpuMeshData {
  virtual ~GpuMeshData() = default;
};

class Mesh {
 public:
  enum class Kind : uint8_t { Cylinder, Buffer };
  virtual ~Mesh() = default;
  Kind kind() const { return kind_; }

  virtual uint32_t numVertices() const = 0;
  virtual uint32_t numFaces() const = 0;
  virtual uint32_t fvf() const = 0;
  virtual uint32_t bytesPerVertex() const = 0;
  // Vertex data (bytesPerVertex() apart, position first); valid until unlock.
  virtual void* lockVertexBuffer(uint32_t flags) = 0;
  virtual void unlockVertexBuffer() = 0;
  // Index data: 16-bit indices unless the mesh was made with MESH_32BIT.
  virtual void* lockIndexBuffer(uint32_t flags) = 0;
  virtual void unlockIndexBuffer() = 0;
  virtual uint32_t numSubsets() const { return 1; }

 protected:
  explicit Mesh(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

// What a cylinder is: its radii at -length/2 and +length/2, its length, and
// how finely it is made.
struct CylinderShape {
  float radius1 = 0.0f, radius2 = 0.0f, length = 0.0f;
  uint16_t slices = 0, stacks = 0;
};

// The triangles of a cylinder of so many slices and stacks.
uint32_t cylinderFaceCount(uint32_t slices, uint32_t stacks);

// A closed cylinder centred on the origin along local z, from -length/2 to
// +length/2, with normals (position and normal per vertex), one subset.
class CylinderMesh final : public Mesh {
 public:
  CylinderMesh(float radius1, float radius2, float length, uint16_t slices, uint16_t stacks);
  explicit CylinderMesh(const CylinderShape& shape)
      : CylinderMesh(shape.radius1, shape.radius2, shape.length, shape.slices, shape.stacks) {}
  ~CylinderMesh() override;
  uint32_t numVertices() const override;
  uint32_t numFaces() const override;
  uint32_t fvf() const override { return FVF_XYZ | FVF_NORMAL; }
  uint32_t bytesPerVertex() const override { return 24; }
  void* lockVertexBuffer(uint32_t flags) override;
  void unlockVertexBuffer() override;
  void* lockIndexBuffer(uint32_t flags) override;
  void unlockIndexBuffer() override;

  float radius1() const { return radius1_; }
  float radius2() const { return radius2_; }
  float length() const { return length_; }
  uint16_t slices() const { return slices_; }
  uint16_t stacks() const { return stacks_; }
  CylinderShape shape() const { return {radius1_, radius2_, length_, slices_, stacks_}; }

  // The shared geometry of this slices/stacks pair at radius 1 and length 1.
  struct UnitGeometry {
    std::vector<float> vertices;     // x, y, z, nx, ny, nz per vertex
    std::vector<uint16_t> indices;   // triangles, clockwise seen from outside
    // Per axis, the first vertex of the least and of the greatest coordinate.
    uint32_t lowest[3] = {}, highest[3] = {};
  };
  static const UnitGeometry& unitGeometry(uint16_t slices, uint16_t stacks);

 private:
  float radius1_, radius2_, length_;
  uint16_t slices_, stacks_;
  // The locked buffers, only while one is locked (one pointer: a tree holds
  // a cylinder per file, and hardly any is ever locked).
  struct Locked {
    std::unique_ptr<float[]> vertices;
    std::unique_ptr<uint16_t[]> indices;
  };
  std::unique_ptr<Locked> locked_;
  Locked& locked();
  void dropLockedIfUnused();
};

// A mesh with its own vertex and index buffers, made from a vertex format.
class BufferMesh final : public Mesh {
 public:
  BufferMesh(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf);
  uint32_t numVertices() const override { return numVertices_; }
  uint32_t numFaces() const override { return numFaces_; }
  uint32_t fvf() const override { return fvf_; }
  uint32_t bytesPerVertex() const override;
  void* lockVertexBuffer(uint32_t flags) override;
  void unlockVertexBuffer() override;
  void* lockIndexBuffer(uint32_t flags) override;
  void unlockIndexBuffer() override;
  bool uses32BitIndices() const { return (options_ & MESH_32BIT) != 0; }

  const std::vector<uint8_t>& vertexBytes() const { return vertices_; }
  const std::vector<uint8_t>& indexBytes() const { return indices_; }
  // Incremented on every unlock, so the device knows when to upload again.
  uint32_t version() const { return version_; }
  std::unique_ptr<GpuMeshData>& gpu() const { return gpu_; }

 private:
  uint32_t numFaces_, numVertices_, options_, fvf_;
  uint32_t version_ = 0;
  std::vector<uint8_t> vertices_, indices_;
  mutable std::unique_ptr<GpuMeshData> gpu_;
};

// Whether a cylinder of these radii and length can be made: none negative,
// nor NaN, nor infinite.
bool cylinderShapeValid(float radius1, float radius2, float length);
// Both return null on invalid arguments (an invalid shape, slices < 3,
// stacks < 1, zero counts).
std::unique_ptr<Mesh> createCylinder(float radius1, float radius2, float length,
                                     uint32_t slices, uint32_t stacks);
std::unique_ptr<Mesh> createMeshFvf(uint32_t numFaces, uint32_t numVertices, uint32_t options,
                                    uint32_t fvf);
// Smallest axis-aligned box around count positions stride bytes apart; false
// when there is nothing to measure.
bool computeBoundingBox(const void* firstPosition, uint32_t count, uint32_t stride,
                        Vector3* outMin, Vector3* outMax);
// The box computeBoundingBox gives of the vertices of the cylinder
// createCylinder makes of shape, to the bit, without making them (a tree
// measures one per beam: a few multiplications for a beam of equal radii).
// False when createCylinder makes none.
bool cylinderBoundingBox(const CylinderShape& shape, Vector3* outMin, Vector3* outMax);

}  // namespace arbolux
