#include "beamtree/beam_mesh_pipeline.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "nodes/tree_node.h"

namespace arbolux {

namespace {

constexpr size_t kChunk = 2048;
// How many chunks the workers may be ahead of the build: their meshes wait
// in a ring of this many chunks, not in an array for the whole tree (40
// bytes a node at the build's peak).
constexpr size_t kWindow = 32;
// Meshes a worker makes between two looks at whether the pipeline stops.
constexpr size_t kStopLookEvery = 256;
// Below this many meshes threads cost more than they save.
constexpr size_t kThreadedFrom = 20000;

size_t workerCount(size_t meshes) {
  unsigned cores = std::thread::hardware_concurrency();
  if (meshes < kThreadedFrom || cores < 2) return 0;
  return std::min<size_t>(8, cores - 1);
}

}  // namespace

PreparedMesh prepareMesh(float radius, float length) {
  PreparedMesh prepared;
  try {
    prepared.mesh = createCylinder(radius, radius, length, kBeamSlices, kBeamStacks);
    if (!prepared.mesh) return prepared;
    Mesh& mesh = *prepared.mesh;
    uint32_t count = mesh.numVertices();
    uint32_t stride = mesh.bytesPerVertex();
    const void* vertices = mesh.lockVertexBuffer(0);
    prepared.boxOk = vertices != nullptr &&
                     computeBoundingBox(vertices, count, stride, &prepared.lo, &prepared.hi);
    mesh.unlockVertexBuffer();
  } catch (const std::bad_alloc&) {
    // Out of memory while making or measuring it: the beam is not made, so
    // that a load counts it as such rather than keeping a beam without its box.
    prepared.mesh.reset();
    prepared.boxOk = false;
    prepared.outOfMemory = true;
  }
  return prepared;
}

MeshPipeline::MeshPipeline(std::vector<BeamSize> sizes) : sizes_(std::move(sizes)) {
  const size_t workers = workerCount(sizes_.size());
  if (workers == 0) return;
  ready_ = std::vector<std::atomic<uint8_t>>((sizes_.size() + kChunk - 1) / kChunk);
  prepared_.resize(std::min(sizes_.size(), kWindow * kChunk));
  workers_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // the workers that started make every chunk; with none, take() makes each mesh
    }
  }
}

MeshPipeline::~MeshPipeline() {
  nextChunk_ = ready_.size();  // what is not begun stays undone
  stopping_ = true;            // nor does a worker wait for a slot any more
  taken_.fetch_add(1);
  taken_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void MeshPipeline::work() {
  for (;;) {
    size_t chunk = nextChunk_++;
    if (chunk >= ready_.size()) return;
    // Its slot in the ring is free once the chunk kWindow before it is taken.
    for (size_t taken = taken_.load(); chunk >= taken + kWindow; taken = taken_.load()) {
      if (stopping_) return;
      taken_.wait(taken);
    }
    if (stopping_) return;
    size_t end = std::min(sizes_.size(), (chunk + 1) * kChunk);
    PreparedMesh* slot = &prepared_[(chunk % kWindow) * kChunk];
    for (size_t i = chunk * kChunk; i < end; ++i) {
      if (i % kStopLookEvery == 0 && stopping_.load(std::memory_order_relaxed)) return;
      slot[i - chunk * kChunk] = prepareMesh(sizes_[i].radius, sizes_[i].length);
    }
    ready_[chunk].store(1, std::memory_order_release);
    ready_[chunk].notify_one();
  }
}

PreparedMesh MeshPipeline::take(size_t index) {
  if (workers_.empty()) return prepareMesh(sizes_[index].radius, sizes_[index].length);
  const size_t chunk = index / kChunk;
  std::atomic<uint8_t>& ready = ready_[chunk];
  while (ready.load(std::memory_order_acquire) == 0) ready.wait(0, std::memory_order_acquire);
  PreparedMesh mesh = std::move(prepared_[(chunk % kWindow) * kChunk + index % kChunk]);
  if (index % kChunk == kChunk - 1 || index + 1 == sizes_.size()) {
    taken_.fetch_add(1);  // the chunk's slot is free
    taken_.notify_all();
  }
  return mesh;
}

}  // namespace arbolux
