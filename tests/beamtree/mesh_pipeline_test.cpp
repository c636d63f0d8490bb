// The cylinders made ahead of the build: in the order taken, each of its own
// size, however far the workers are ahead of the build; a pipeline let go
// before everything was taken stops.
#include "beamtree/beam_mesh_pipeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/mesh.h"

namespace arbolux {
namespace {

// Enough meshes for the worker threads, and many more chunks than they may
// be ahead of the build.
constexpr size_t kMeshes = 150000;

std::vector<BeamSize> sizes(size_t count) {
  std::vector<BeamSize> list(count);
  for (size_t i = 0; i < count; ++i)
    list[i] = {0.5f + static_cast<float>(i % 7), 1.0f + static_cast<float>(i)};
  return list;
}

TEST(MeshPipeline, EveryMeshIsTakenInOrderWithItsOwnSize) {
  const std::vector<BeamSize> wanted = sizes(kMeshes);
  MeshPipeline pipeline(wanted);
  size_t wrong = 0;
  for (size_t i = 0; i < kMeshes; ++i) {
    const PreparedMesh prepared = pipeline.take(i);
    ASSERT_NE(prepared.mesh, nullptr) << i;
    ASSERT_EQ(prepared.mesh->kind(), Mesh::Kind::Cylinder);
    const auto& cylinder = static_cast<const CylinderMesh&>(*prepared.mesh);
    wrong += cylinder.radius1() != wanted[i].radius || cylinder.length() != wanted[i].length ||
             !prepared.boxOk || prepared.hi.z != 0.5f * wanted[i].length;
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(MeshPipeline, APipelineLetGoPartWayStops) {
  for (size_t taken : {size_t{0}, size_t{1}, kMeshes / 2}) {
    MeshPipeline pipeline(sizes(kMeshes));
    for (size_t i = 0; i < taken; ++i) pipeline.take(i);
  }  // each destructor returns: workers waiting for a free slot are woken
}

}  // namespace
}  // namespace arbolux
