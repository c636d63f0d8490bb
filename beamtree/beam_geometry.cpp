#include "beamtree/beam_geometry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/log.h"
#include "beamtree/beam_material.h"
#include "beamtree/beam_mesh_pipeline.h"
#include "beamtree/beam_placement.h"
#include "nodes/tree_sizes.h"
#include "render/mesh.h"

namespace arbolux {

const char* const kMeshErrorMessage = "error occured during mesh initialization!";

namespace {

// The node is built from its prepared mesh: it keeps the cylinder's shape
// (its radius and length), not the mesh, and, when the mesh could be
// measured, takes its local box.
bool installMesh(TreeNode& node, PreparedMesh& prepared) {
  const bool made = prepared.mesh != nullptr;
  node.setBeamBuilt(made);
  if (made && prepared.boxOk) {
    node.setLocalBox(Vector4(prepared.lo.x, prepared.lo.y, prepared.lo.z, 1.0f),
                     Vector4(prepared.hi.x, prepared.hi.y, prepared.hi.z, 1.0f));
  }
  prepared.mesh.reset();
  return made;
}

void setColour(TreeNode& node, const BeamColour& colour) {
  node.setBeamColour(colour);
  node.setBeamLook(BeamLook{});
}

// What one build pass does besides the steps of every build.
struct PassRules {
  // Placed as the root of the scene, whatever its parent (null: none is).
  const TreeNode* top = nullptr;
  // A node built before keeps the colour of that build instead of drawing one.
  bool keepColours = false;
};

void giveMaterial(TreeNode& node, const PassRules& rules, BeamColour (*fresh)()) {
  if (rules.keepColours && node.materialCount() > 0) {
    node.setBeamLook(BeamLook{});
    return;
  }
  setColour(node, fresh());
}

// A build's progress asked whether to go on every kStride steps (a node
// ordered, sized or built), and never again once it said no.
class ProgressAsk {
 public:
  static constexpr size_t kStride = 256;
  explicit ProgressAsk(const BuildProgress& progress) : progress_(progress) {}
  bool goOn(size_t built, size_t toBuild) {
    if (stopped_) return false;
    if (!progress_ || ++steps_ < kStride) return true;
    steps_ = 0;
    stopped_ = !progress_(built, toBuild);
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  const BuildProgress& progress_;
  size_t steps_ = 0;
  bool stopped_ = false;
};

// Where the meshes of one folder's build come from: made on the spot, or
// taken in order from those made ahead for the whole tree.
struct MeshSource {
  MeshPipeline* pipeline = nullptr;  // null: made on the spot
  size_t next = 0;
  PreparedMesh take(const TreeNode& node) {
    return pipeline ? pipeline->take(next++) : prepareMesh(node.beamRadius, node.beamLength);
  }
};

// The bounds step of a folder in the tree pass. The walk does not descend
// into sub-folders that will be built: each of them is walked by its own
// build, later, which replaces all that this walk would give its subtree;
// so the boxes come out as with the full walk, in linear instead of
// quadratic time. The sub-folders are hidden from the walk for the moment.
void updateBoundsAbove(TreeNode& folder) {
  std::vector<TreeNode*> hidden;
  for (size_t i = 0; i < folder.getChildren().size(); ++i) {
    TreeNode* child = childNode(folder, i);
    if (!child->isFile && child->size > 0 && child->isVisible()) hidden.push_back(child);
  }
  for (TreeNode* child : hidden) child->setVisibleFlag(false);
  folder.updateWorldBounds();
  for (TreeNode* child : hidden) child->setVisibleFlag(true);
}

// Counts the node's cylinder in notMade when it could not be made.
void countNotMade(const TreeNode& node, const PreparedMesh& prepared, BeamsNotMade& notMade) {
  if (prepared.mesh) return;
  if (prepared.outOfMemory)
    ++notMade.outOfMemory;
  else
    notMade.addImpossible(node);
}

// Adds the file's cylinder to notMade when it could not be made.
void buildFile(TreeNode& file, bool alongX, MeshSource& source, const PassRules& rules,
               BeamsNotMade& notMade) {
  placeFileDimensions(file, alongX);
  PreparedMesh prepared = source.take(file);
  countNotMade(file, prepared, notMade);
  bool hasMesh = installMesh(file, prepared);
  if (!hasMesh) log(kMeshErrorMessage);
  placeFile(file, alongX, static_cast<const TreeNode&>(*file.getParent()));
  giveMaterial(file, rules, nextFileBeamColour);
  file.setMeshReady(hasMesh);
}

// Adds the cylinders of the folder and its files that could not be made to
// notMade. ask (in the tree pass) may stop it among the files, toBuild the
// pass's total.
void buildFolder(TreeNode& folder, bool alongX, MeshSource& source, bool inTreePass,
                 const PassRules& rules, BeamsNotMade& notMade, ProgressAsk* ask = nullptr,
                 size_t toBuild = 0) {
  if (folder.size <= 0) return;
  placeFolderDimensions(folder, alongX);
  PreparedMesh prepared = source.take(folder);
  countNotMade(folder, prepared, notMade);
  bool hasMesh = installMesh(folder, prepared);
  if (!hasMesh || !prepared.boxOk) log(kMeshErrorMessage);
  if (inTreePass)
    updateBoundsAbove(folder);
  else
    folder.updateWorldBounds();
  const TreeNode* parent =
      &folder == rules.top ? nullptr : dynamic_cast<const TreeNode*>(folder.getParent());
  placeFolder(folder, alongX, parent);
  giveMaterial(folder, rules, folderBeamColour);
  folder.setMeshReady(hasMesh);
  for (size_t i = 0; i < folder.getChildren().size(); ++i) {
    TreeNode& file = *childNode(folder, i);
    if (!file.isFile || (ask && !ask->goOn(source.next, toBuild))) break;
    buildFile(file, alongX, source, rules, notMade);
  }
  if (folder.leafSize == folder.size) folder.setVisibleFlag(false);
}

// The folders the tree pass builds, in pre-order with their directions.
std::vector<std::pair<TreeNode*, bool>> builtFolders(TreeNode& top, bool alongX,
                                                     ProgressAsk& ask) {
  std::vector<std::pair<TreeNode*, bool>> order;
  std::vector<std::pair<TreeNode*, bool>> stack{{&top, alongX}};
  while (!stack.empty() && ask.goOn(0, 0)) {
    auto [folder, along] = stack.back();
    stack.pop_back();
    order.push_back({folder, along});
    if (folder->size <= 0) continue;  // its sub-folders have no kilobytes either
    for (size_t i = folder->getChildren().size(); i-- > 0;) {
      TreeNode* child = childNode(*folder, i);
      if (child->isFile) break;  // files lead the list
      stack.push_back({child, !along});
    }
  }
  return order;
}

// The cylinders of every node the pass builds, in build order: radius and
// length by the placement (which the build steps set again, to the same values).
std::vector<BeamSize> beamSizes(const std::vector<std::pair<TreeNode*, bool>>& folders,
                                ProgressAsk& ask) {
  std::vector<BeamSize> sizes;
  for (auto [folder, along] : folders) {
    if (!ask.goOn(0, 0)) break;
    if (folder->size <= 0) continue;
    placeFolderDimensions(*folder, along);
    sizes.push_back({folder->beamRadius, folder->beamLength});
    for (size_t i = 0; i < folder->getChildren().size(); ++i) {
      TreeNode* file = childNode(*folder, i);
      if (!file->isFile || !ask.goOn(0, 0)) break;
      placeFileDimensions(*file, along);
      sizes.push_back({file->beamRadius, file->beamLength});
    }
  }
  return sizes;
}

// Pre-order: a folder, then its sub-folders in list order, each with the
// opposite direction. The meshes are made ahead (they depend on the layout
// only); the steps run in their order, one node after another.
BeamsNotMade buildTreePass(TreeNode& folder, bool alongX, const PassRules& rules,
                           const BuildProgress& progress) {
  ProgressAsk ask(progress);
  const std::vector<std::pair<TreeNode*, bool>> folders = builtFolders(folder, alongX, ask);
  std::vector<BeamSize> sizes = beamSizes(folders, ask);
  const size_t toBuild = sizes.size();
  BeamsNotMade notMade;
  if (ask.stopped() || (progress && !progress(0, toBuild))) return notMade;
  MeshPipeline pipeline(std::move(sizes));
  MeshSource source{&pipeline};
  for (auto [node, along] : folders) {
    buildFolder(*node, along, source, true, rules, notMade, &ask, toBuild);
    if (ask.stopped() || (progress && !progress(source.next, toBuild))) break;
  }
  return notMade;
}

// Every node below top visible again, as a node is when it is made.
void showAllBelow(TreeNode& top) {
  std::vector<TreeNode*> stack{&top};
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    node->setVisibleFlag(true);
    for (size_t i = 0; i < node->getChildren().size(); ++i) stack.push_back(childNode(*node, i));
  }
}

}  // namespace

BeamsNotMade& BeamsNotMade::operator+=(const BeamsNotMade& other) {
  outOfMemory += other.outOfMemory;
  for (size_t i = 0; i < other.listed(); ++i) addImpossible(*other.firstImpossible[i]);
  impossible += other.impossible - other.listed();
  return *this;
}

BeamsNotMade buildBeamTree(TreeNode& folder, bool alongX, const BuildProgress& progress) {
  return buildTreePass(folder, alongX, {}, progress);
}

BeamsNotMade rebuildBeamTreeAsRoot(TreeNode& top) {
  showAllBelow(top);
  return buildTreePass(top, true, PassRules{&top, true}, {});
}

void buildFolderBeam(TreeNode& folder, bool alongX) {
  MeshSource source;
  BeamsNotMade notMade;
  buildFolder(folder, alongX, source, false, {}, notMade);
}

void buildFileBeam(TreeNode& file, bool alongX) {
  MeshSource source;
  BeamsNotMade notMade;
  buildFile(file, alongX, source, {}, notMade);
}

}  // namespace arbolux
