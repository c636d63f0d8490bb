#pragma once
// The beams' cylinders made ahead of the build steps: each depends only on
// its node's radius and length, so worker threads make them chunk by chunk
// in build order, a bounded number of chunks ahead, while the build, in the
// same order, takes them as they become ready.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "render/mesh.h"

namespace arbolux {

// A node's cylinder and the box of its vertices. Without a mesh, either
// memory ran out (outOfMemory) or no cylinder has that radius and length.
struct PreparedMesh {
  std::unique_ptr<Mesh> mesh;
  Vector3 lo, hi;
  bool boxOk = false;
  bool outOfMemory = false;
};

// Creates the cylinder (16 slices, 2 stacks) and measures its vertices:
// lock, compute the box, unlock.
PreparedMesh prepareMesh(float radius, float length);

struct BeamSize {
  float radius, length;
};

class MeshPipeline {
 public:
  // The cylinders' sizes in the order they will be taken. The workers see
  // only these, never the nodes.
  explicit MeshPipeline(std::vector<BeamSize> sizes);
  ~MeshPipeline();  // the workers stop within a few hundred meshes
  MeshPipeline(const MeshPipeline&) = delete;
  MeshPipeline& operator=(const MeshPipeline&) = delete;

  // The mesh of sizes[index], waiting for it if need be; each taken once,
  // in order.
  PreparedMesh take(size_t index);

 private:
  void work();

  std::vector<BeamSize> sizes_;
  std::vector<PreparedMesh> prepared_;        // a ring of chunks
  std::vector<std::atomic<uint8_t>> ready_;  // per chunk
  std::atomic<size_t> nextChunk_{0};
  std::atomic<size_t> taken_{0};  // chunks taken in full (their slots free)
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

}  // namespace arbolux
