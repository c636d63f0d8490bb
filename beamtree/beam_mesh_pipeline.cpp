#include "beamtree/beam_mesh_pipeline.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace arbolux {

namespace {

constexpr uint32_t kSlices = 16;
constexpr uint32_t kStacks = 2;
constexpr size_t kChunk = 2048;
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
    prepared.mesh = createCylinder(radius, radius, length, kSlices, kStacks);
    if (!prepared.mesh) return prepared;
    Mesh& mesh = *prepared.mesh;
    uint32_t count = mesh.numVertices();
    uint32_t stride = mesh.bytesPerVertex();
    const void* vertices = mesh.lockVertexBuffer(0);
    prepared.boxOk = vertices != nullptr &&
                     computeBoundingBox(vertices, count, stride, &prepared.lo, &prepared.hi);
    mesh.unlockVertexBuffer();
  } catch (const std::bad_alloc&) {
    prepared.boxOk = false;  // out of memory: a failed creation or measurement
  }
  return prepared;
}

MeshPipeline::MeshPipeline(std::vector<BeamSize> sizes) : sizes_(std::move(sizes)) {
  const size_t workers = workerCount(sizes_.size());
  if (workers == 0) return;
  prepared_.resize(sizes_.size());
  ready_ = std::vector<std::atomic<uint8_t>>((sizes_.size() + kChunk - 1) / kChunk);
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
  for (std::thread& worker : workers_) worker.join();
}

void MeshPipeline::work() {
  for (;;) {
    size_t chunk = nextChunk_++;
    if (chunk >= ready_.size()) return;
    size_t end = std::min(sizes_.size(), (chunk + 1) * kChunk);
    for (size_t i = chunk * kChunk; i < end; ++i)
      prepared_[i] = prepareMesh(sizes_[i].radius, sizes_[i].length);
    ready_[chunk].store(1, std::memory_order_release);
    ready_[chunk].notify_one();
  }
}

PreparedMesh MeshPipeline::take(size_t index) {
  if (workers_.empty()) return prepareMesh(sizes_[index].radius, sizes_[index].length);
  std::atomic<uint8_t>& ready = ready_[index / kChunk];
  while (ready.load(std::memory_order_acquire) == 0) ready.wait(0, std::memory_order_acquire);
  return std::move(prepared_[index]);
}

}  // namespace arbolux
