#include "beamtree/beam_geometry.h"

#include <utility>
#include <vector>

#include "beamtree/beam_material.h"
#include "beamtree/beam_placement.h"
#include "engine/log.h"
#include "platform/mesh.h"
#include "tree/tree_sizes.h"

namespace arbolux {

const char* const kMeshErrorMessage = "error occured during mesh initialization!";

namespace {

constexpr uint32_t kSlices = 16;
constexpr uint32_t kStacks = 2;

// Creates the node's cylinder from its beamRadius and beamLength.
bool createBeamMesh(TreeNode& node) {
  node.meshSlot() = createCylinder(node.beamRadius, node.beamRadius, node.beamLength, kSlices,
                                   kStacks);
  return node.mesh != nullptr;
}

// The local box from the mesh's vertices; false when it cannot be computed.
bool computeLocalBox(TreeNode& node) {
  Mesh& mesh = *node.mesh;
  uint32_t count = mesh.numVertices();
  uint32_t stride = mesh.bytesPerVertex();
  const void* vertices = mesh.lockVertexBuffer(0);
  Vector3 lo, hi;
  bool ok = vertices != nullptr && computeBoundingBox(vertices, count, stride, &lo, &hi);
  if (ok) {
    node.localBoxMin = Vector4(lo.x, lo.y, lo.z, 1.0f);
    node.localBoxMax = Vector4(hi.x, hi.y, hi.z, 1.0f);
  }
  mesh.unlockVertexBuffer();
  return ok;
}

void setMaterial(TreeNode& node, const Material& material) {
  node.beamMaterial = material;
  node.materials.push_back(material);
  node.textures.push_back(nullptr);
}

}  // namespace

void buildBeamTree(TreeNode& folder, bool alongX) {
  // Pre-order: a folder, then its sub-folders in list order, each with the
  // opposite direction.
  std::vector<std::pair<TreeNode*, bool>> stack{{&folder, alongX}};
  while (!stack.empty()) {
    auto [node, along] = stack.back();
    stack.pop_back();
    buildFolderBeam(*node, along);
    for (size_t i = node->children.size(); i-- > 0;) {
      TreeNode* child = childNode(*node, i);
      if (child->isFile) break;  // files lead the list
      stack.push_back({child, !along});
    }
  }
}

void buildFolderBeam(TreeNode& folder, bool alongX) {
  if (folder.size <= 0) return;
  placeFolderDimensions(folder, alongX);
  bool hasMesh = createBeamMesh(folder);
  if (!hasMesh || !computeLocalBox(folder)) log(kMeshErrorMessage);
  folder.updateWorldBounds();
  placeFolder(folder, alongX, dynamic_cast<const TreeNode*>(folder.getParent()));
  setMaterial(folder, folderBeamMaterial());
  folder.setMeshReady(hasMesh);
  for (size_t i = 0; i < folder.children.size(); ++i) {
    TreeNode& file = *childNode(folder, i);
    if (!file.isFile) break;
    buildFileBeam(file, alongX);
  }
  if (folder.leafSize == folder.size) folder.visible = false;
}

void buildFileBeam(TreeNode& file, bool alongX) {
  placeFileDimensions(file, alongX);
  bool hasMesh = createBeamMesh(file);
  if (!hasMesh) log(kMeshErrorMessage);
  if (hasMesh) computeLocalBox(file);
  placeFile(file, alongX, static_cast<const TreeNode&>(*file.getParent()));
  setMaterial(file, nextFileBeamMaterial());
  file.setMeshReady(hasMesh);
}

}  // namespace arbolux
