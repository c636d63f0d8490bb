#include "render/mesh.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>

namespace arbolux {

static_assert(sizeof(CylinderMesh) <= 64, "cylinders are kept by the hundred thousand");

uint32_t cylinderFaceCount(uint32_t slices, uint32_t stacks) { return 2 * slices * (stacks + 1); }

namespace {

uint32_t cylinderVertexCount(uint32_t slices, uint32_t stacks) { return 2 + slices * (stacks + 3); }

// Vertex order: bottom centre, bottom cap ring, the side rings from z = -1/2
// upwards, top cap ring, top centre. Side normals are those of radius 1.
void appendUnitVertices(uint16_t slices, uint16_t stacks, std::vector<float>* out) {
  auto add = [out](float x, float y, float z, float nx, float ny, float nz) {
    out->insert(out->end(), {x, y, z, nx, ny, nz});
  };
  auto ring = [&](float z, bool side, float nz) {
    for (uint32_t i = 0; i < slices; ++i) {
      float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / slices;
      float c = std::cos(theta), s = std::sin(theta);
      if (side) add(c, s, z, c, s, 0.0f);
      else add(c, s, z, 0.0f, 0.0f, nz);
    }
  };
  add(0.0f, 0.0f, -0.5f, 0.0f, 0.0f, -1.0f);
  ring(-0.5f, false, -1.0f);
  for (uint32_t j = 0; j <= stacks; ++j) ring(-0.5f + static_cast<float>(j) / stacks, true, 0.0f);
  ring(0.5f, false, 1.0f);
  add(0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f);
}

// Triangles wound clockwise seen from outside (the front faces of a left-handed world).
void appendUnitIndices(uint16_t slices, uint16_t stacks, std::vector<uint16_t>* out) {
  auto tri = [out](uint32_t a, uint32_t b, uint32_t c) {
    out->insert(out->end(), {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                             static_cast<uint16_t>(c)});
  };
  const uint32_t bottomRing = 1, sideStart = 1 + slices;
  const uint32_t topRing = sideStart + slices * (stacks + 1u), topCentre = topRing + slices;
  for (uint32_t i = 0; i < slices; ++i) {
    uint32_t next = (i + 1) % slices;
    tri(0, bottomRing + next, bottomRing + i);
    for (uint32_t j = 0; j < stacks; ++j) {
      uint32_t a = sideStart + j * slices + i, b = sideStart + j * slices + next;
      uint32_t c = a + slices, d = b + slices;
      tri(a, b, c);
      tri(b, d, c);
    }
    tri(topCentre, topRing + i, topRing + next);
  }
}

// A unit vertex's position on a cylinder: the radius runs linearly from
// radius1 (z = -length/2) to radius2.
void scaledPosition(const float* unit, float radius1, float radius2, float length, float* out) {
  const float radius = radius1 + (radius2 - radius1) * (unit[2] + 0.5f);
  out[0] = unit[0] * radius;
  out[1] = unit[1] * radius;
  out[2] = unit[2] * length;
}

// Grows the box lo..hi by p (the first point: the box is p).
void takeIntoBox(const float* p, bool first, Vector3* lo, Vector3* hi) {
  if (first) {
    *lo = *hi = Vector3(p[0], p[1], p[2]);
    return;
  }
  // Plain comparisons (not fmin/fmax calls): this runs for every beam of a tree.
  *lo = Vector3(p[0] < lo->x ? p[0] : lo->x, p[1] < lo->y ? p[1] : lo->y,
                p[2] < lo->z ? p[2] : lo->z);
  *hi = Vector3(p[0] > hi->x ? p[0] : hi->x, p[1] > hi->y ? p[1] : hi->y,
                p[2] > hi->z ? p[2] : hi->z);
}

void findExtremes(CylinderMesh::UnitGeometry* unit) {
  const std::vector<float>& v = unit->vertices;
  for (uint32_t i = 6; i < v.size(); i += 6) {
    for (int k = 0; k < 3; ++k) {
      if (v[i + k] < v[unit->lowest[k] * 6 + k]) unit->lowest[k] = i / 6;
      if (v[i + k] > v[unit->highest[k] * 6 + k]) unit->highest[k] = i / 6;
    }
  }
}

bool cylinderMakeable(float radius1, float radius2, float length, uint32_t slices,
                      uint32_t stacks) {
  if (!cylinderShapeValid(radius1, radius2, length)) return false;
  if (slices < 3 || stacks < 1 || slices > 0xFFFF || stacks > 0xFFFF) return false;
  return cylinderVertexCount(slices, stacks) <= 0xFFFF;  // 16-bit indices
}

uint32_t fvfStride(uint32_t fvf) {
  uint32_t stride = 0;
  if (fvf & FVF_XYZ) stride += 12;
  if (fvf & FVF_NORMAL) stride += 12;
  if (fvf & FVF_TEX1) stride += 8;
  return stride;
}

}  // namespace

CylinderMesh::CylinderMesh(float radius1, float radius2, float length, uint16_t slices,
                           uint16_t stacks)
    : Mesh(Kind::Cylinder),
      radius1_(radius1),
      radius2_(radius2),
      length_(length),
      slices_(slices),
      stacks_(stacks) {}

CylinderMesh::~CylinderMesh() = default;

CylinderMesh::Locked& CylinderMesh::locked() {
  if (!locked_) locked_ = std::make_unique<Locked>();
  return *locked_;
}

void CylinderMesh::dropLockedIfUnused() {
  if (locked_ && !locked_->vertices && !locked_->indices) locked_.reset();
}

uint32_t CylinderMesh::numVertices() const { return cylinderVertexCount(slices_, stacks_); }
uint32_t CylinderMesh::numFaces() const { return cylinderFaceCount(slices_, stacks_); }

const CylinderMesh::UnitGeometry& CylinderMesh::unitGeometry(uint16_t slices, uint16_t stacks) {
  const uint32_t key = (static_cast<uint32_t>(slices) << 16) | stacks;
  // Entries live until the process ends, so each thread may keep its last
  // answer and skip the lock (the build locks meshes on several threads).
  thread_local uint32_t lastKey = 0;
  thread_local const UnitGeometry* last = nullptr;
  if (last && lastKey == key) return *last;
  static std::mutex mutex;
  static std::map<uint32_t, std::unique_ptr<UnitGeometry>> cache;
  std::lock_guard lock(mutex);
  auto& entry = cache[key];
  if (!entry) {
    entry = std::make_unique<UnitGeometry>();
    appendUnitVertices(slices, stacks, &entry->vertices);
    appendUnitIndices(slices, stacks, &entry->indices);
    findExtremes(entry.get());
  }
  lastKey = key;
  last = entry.get();
  return *entry;
}

// The unit vertices scaled to this cylinder; side normals follow the taper.
void* CylinderMesh::lockVertexBuffer(uint32_t /*flags*/) {
  Locked& locked = this->locked();
  if (locked.vertices) return locked.vertices.get();
  const std::vector<float>& unit = unitGeometry(slices_, stacks_).vertices;
  locked.vertices = std::make_unique<float[]>(unit.size());
  float* out = locked.vertices.get();
  for (size_t v = 0; v < unit.size(); v += 6, out += 6) {
    const float* in = &unit[v];
    scaledPosition(in, radius1_, radius2_, length_, out);
    float nx = in[3], ny = in[4], nz = in[5];
    if (nz == 0.0f) {
      nx *= length_;
      ny *= length_;
      nz = radius1_ - radius2_;
      float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (len > 0.0f) { nx /= len; ny /= len; nz /= len; }
      else { nx = in[3]; ny = in[4]; nz = 0.0f; }
    }
    out[3] = nx; out[4] = ny; out[5] = nz;
  }
  return locked.vertices.get();
}

void CylinderMesh::unlockVertexBuffer() {
  if (locked_) locked_->vertices.reset();
  dropLockedIfUnused();
}

void* CylinderMesh::lockIndexBuffer(uint32_t /*flags*/) {
  Locked& locked = this->locked();
  if (locked.indices) return locked.indices.get();
  const std::vector<uint16_t>& unit = unitGeometry(slices_, stacks_).indices;
  locked.indices = std::make_unique<uint16_t[]>(unit.size());
  std::memcpy(locked.indices.get(), unit.data(), unit.size() * sizeof(uint16_t));
  return locked.indices.get();
}

void CylinderMesh::unlockIndexBuffer() {
  if (locked_) locked_->indices.reset();
  dropLockedIfUnused();
}

BufferMesh::BufferMesh(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf)
    : Mesh(Kind::Buffer),
      numFaces_(numFaces),
      numVertices_(numVertices),
      options_(options),
      fvf_(fvf),
      vertices_(static_cast<size_t>(numVertices) * fvfStride(fvf)),
      indices_(static_cast<size_t>(numFaces) * 3 * ((options & MESH_32BIT) ? 4 : 2)) {}

uint32_t BufferMesh::bytesPerVertex() const { return fvfStride(fvf_); }
void* BufferMesh::lockVertexBuffer(uint32_t /*flags*/) { return vertices_.data(); }
void BufferMesh::unlockVertexBuffer() { ++version_; }
void* BufferMesh::lockIndexBuffer(uint32_t /*flags*/) { return indices_.data(); }
void BufferMesh::unlockIndexBuffer() { ++version_; }

bool cylinderShapeValid(float radius1, float radius2, float length) {
  // Negated comparisons also turn NaN away; no vertex can be infinitely far.
  if (!(radius1 >= 0.0f) || !(radius2 >= 0.0f) || !(length >= 0.0f)) return false;
  return std::isfinite(radius1) && std::isfinite(radius2) && std::isfinite(length);
}

std::unique_ptr<Mesh> createCylinder(float radius1, float radius2, float length, uint32_t slices,
                                     uint32_t stacks) {
  if (!cylinderMakeable(radius1, radius2, length, slices, stacks)) return nullptr;
  return std::make_unique<CylinderMesh>(radius1, radius2, length, static_cast<uint16_t>(slices),
                                        static_cast<uint16_t>(stacks));
}

std::unique_ptr<Mesh> createMeshFvf(uint32_t numFaces, uint32_t numVertices, uint32_t options,
                                    uint32_t fvf) {
  if (numFaces == 0 || numVertices == 0) return nullptr;
  if (!(fvf & FVF_XYZ) || (fvf & ~uint32_t{FVF_XYZ | FVF_NORMAL | FVF_TEX1})) return nullptr;
  if (!(options & MESH_32BIT) && numVertices > 0x10000) return nullptr;
  return std::make_unique<BufferMesh>(numFaces, numVertices, options, fvf);
}

bool computeBoundingBox(const void* firstPosition, uint32_t count, uint32_t stride,
                        Vector3* outMin, Vector3* outMax) {
  if (!firstPosition || count == 0 || !outMin || !outMax) return false;
  const auto* bytes = static_cast<const uint8_t*>(firstPosition);
  Vector3 lo, hi;
  for (uint32_t i = 0; i < count; ++i) {
    float p[3];
    std::memcpy(p, bytes + static_cast<size_t>(i) * stride, sizeof p);
    takeIntoBox(p, i == 0, &lo, &hi);
  }
  *outMin = lo;
  *outMax = hi;
  return true;
}

// With equal radii every coordinate is a unit one times the same factor, a
// rounding that keeps their order: the least and greatest are those of the
// extreme unit vertices. Their value is then the box's; so are their bits,
// unless they are zeros, whose sign depends on which vertex came first:
// those boxes, and tapered ones, are measured vertex by vertex.
bool cylinderBoundingBox(const CylinderShape& shape, Vector3* outMin, Vector3* outMax) {
  const auto [r1, r2, length, slices, stacks] = shape;
  if (!cylinderMakeable(r1, r2, length, slices, stacks)) return false;
  const CylinderMesh::UnitGeometry& unit = CylinderMesh::unitGeometry(slices, stacks);
  const float* v = unit.vertices.data();
  if (r1 == r2) {
    float lo[3], hi[3], p[3];
    bool zero = false;
    for (int k = 0; k < 3; ++k) {
      scaledPosition(v + 6 * unit.lowest[k], r1, r2, length, p);
      lo[k] = p[k];
      scaledPosition(v + 6 * unit.highest[k], r1, r2, length, p);
      hi[k] = p[k];
      zero = zero || lo[k] == 0.0f || hi[k] == 0.0f;
    }
    if (!zero) {
      *outMin = Vector3(lo[0], lo[1], lo[2]);
      *outMax = Vector3(hi[0], hi[1], hi[2]);
      return true;
    }
  }
  Vector3 lo, hi;
  for (size_t i = 0; i < unit.vertices.size(); i += 6) {
    float p[3];
    scaledPosition(v + i, r1, r2, length, p);
    takeIntoBox(p, i == 0, &lo, &hi);
  }
  *outMin = lo;
  *outMax = hi;
  return true;
}

}  // namespace arbolux
