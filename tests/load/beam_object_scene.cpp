/*
 * Keeps one engine object for each entry of a file tree, in arrays indexed by entry, and derives
 * beams from them. The constructor draws colours, makes and links the objects, places them and
 * hands them to the scene; show places one folder's part again, and frame runs the scene's walks
 * and builds the beam list. Entries are in pre-order, so a parent precedes its children and a
 * subtree is the range from i to end(i), which the loops rely on.
 */
#include "tests/load/beam_object_scene.h"

#include <algorithm>

#include "beamtree/beam_materials.h"
#include "beamtree/beam_placement.h"
#include "beamtree/beam_random.h"
#include "beamtree/build_colours.h"
#include "beamtree/layout.h"
#include "beamtree/layout_walk.h"
#include "engine/renderer.h"
#include "render/beam_instance.h"
#include "render/mesh.h"

namespace arbolux::test {

namespace {

using Index = FileTree::Index;

// An entry is built when its folder (a folder's own) has kilobytes.
bool built(const FileTree& t, Index i) { return t.kilobytes(t.isFile(i) ? t.parent(i) : i) > 0; }

// The object's mesh: the cylinder, measured for the local box, if it can be made.
void giveCylinder(MaterialMeshObject& object, float radius, float length) {
  object.meshSlot() = createCylinder(radius, radius, length, kBeamSlices, kBeamStacks);
  Mesh* mesh = object.mesh.get();
  if (!mesh) return;
  Vector3 lo, hi;
  const void* vertices = mesh->lockVertexBuffer(0);
  // The vertices are read only between lock and unlock. If measuring fails, the object keeps the
  // local box it had.
  const bool measured =
      computeBoundingBox(vertices, mesh->numVertices(), mesh->bytesPerVertex(), &lo, &hi);
  mesh->unlockVertexBuffer();
  if (measured) object.setLocalBox(Vector4(lo.x, lo.y, lo.z), Vector4(hi.x, hi.y, hi.z));
}

}  // namespace

// Colours are drawn in entry order, not in order of arrival, and files that are not built take
// none from the sequence. arrival must name every entry, because the linking loop dereferences the
// object of each one.
BeamObjectScene::BeamObjectScene(const FileTree& tree, const Column<Index>& arrival)
    : tree_(tree), objects_(tree.size()), colours_(tree.size()) {
  restartBeamRandom();
  for (Index i = 0; i < tree.size(); ++i) {
    if (built(tree, i)) colours_[i] = tree.isFile(i) ? nextFileBeamColour() : folderBeamColour();
  }
  std::vector<std::shared_ptr<SceneObject>> adopted;
  for (size_t k = 0; k < arrival.size(); ++k) {
    const Index i = arrival[k];
    objects_[i] = std::make_shared<MaterialMeshObject>();
    entryOf_[objects_[i].get()] = i;
    adopted.push_back(objects_[i]);
  }
  // In pre-order every folder's children come in their order.
  for (Index i = 1; i < tree.size(); ++i) objects_[tree.parent(i)]->addChild(objects_[i]);
  if (!tree.empty()) place(0);
  scene_.adoptObjects(std::move(adopted), true);
}

// top must be a folder: as a file it would need its parent's shift, which this pass does not
// compute. The checks for root also keep the parent's index from being used for top, which may
// have no parent.
void BeamObjectScene::place(Index top) {
  const FileTree& t = tree_;
  // Each folder's direction, cylinder shift and turn, known before the
  // entries below it are placed.
  std::vector<char> alongX(t.size()), turned(t.size());
  std::vector<float> shift(t.size());
  for (Index i = top; i < t.end(top); ++i) {
    MaterialMeshObject& object = *objects_[i];
    // Set again on each pass, since show or an earlier placing may have hidden the object.
    object.setVisibleFlag(true);
    const Index parent = t.parent(i);
    const bool root = i == top;
    // Files run the way their folder does, and folders alternate with depth: the top has
    // kTreeRootAlongX, its subfolders the opposite, theirs the first direction again.
    const bool along = root ? kTreeRootAlongX : t.isFile(i) ? alongX[parent] : !alongX[parent];
    alongX[i] = along;
    if (!built(t, i)) continue;  // nor is anything below it
    const LayoutRect& beam = t.beamRect(i);
    const float radius = beamRadiusOf(beam, along);
    float length;
    Vector3 at, turn;
    if (t.isFile(i)) {
      length = fileBeamLengthOf(beam, along);
      at = filePositionOf(beam, along, t.beamRect(parent), shift[parent]);
    } else {
      const float share = layout_walk::subfolderShare(t.kilobytes(i), t.leafKilobytes(i));
      length = folderBeamLengthOf(beam, along, t.fileCount(i), share);
      shift[i] = folderBeamShiftOf(beam, along, share);
      at = root ? folderPositionOf(beam, shift[i], along, nullptr, 0.0f)
                : folderPositionOf(beam, shift[i], along, &t.beamRect(parent), shift[parent]);
      turn.x = folderYawOf(!root, !root && turned[parent]);
      // Alternates too: false for the top, true for its subfolders, false one level further down.
      turned[i] = !root && !turned[parent];
      if (t.leafKilobytes(i) == t.kilobytes(i)) object.setVisibleFlag(false);  // no length
    }
    giveCylinder(object, radius, length);
    object.materials = {beamMaterialOf(colours_[i])};
    object.setPosition(at.x, at.y, at.z);
    object.setRotation(turn.x, turn.y, turn.z);
    object.setMeshReady(object.mesh != nullptr);
  }
}

void BeamObjectScene::show(Index top) {
  const FileTree& t = tree_;
  std::vector<Index> chain;  // from the root down to top
  for (Index at = top; at != FileTree::kNone; at = t.parent(at)) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  for (size_t depth = 0; depth + 1 < chain.size(); ++depth) {
    MaterialMeshObject& above = *objects_[chain[depth]];
    // An earlier show of another folder may have frozen this one. With position and rotation at
    // zero, the folders above add nothing to where top is placed.
    above.setFrozenFlag(false);
    above.setVisibleFlag(false);
    above.setPosition(0.0f, 0.0f, 0.0f);
    above.setRotation(0.0f, 0.0f, 0.0f);
    // c + 1 would step into a child's contents; t.end(c) leads to the next sibling. If child 1
    // holds entries 2 and 3, its end is 4, the next child.
    for (Index c = chain[depth] + 1; c < t.end(chain[depth]); c = t.end(c))
      if (c != chain[depth + 1]) objects_[c]->setFrozen(true);
  }
  objects_[top]->setFrozen(false);
  place(top);
}

bool BeamObjectScene::frame(const BeamMaterials& materials) {
  scene_.updateWorldMatrices();
  scene_.buildRenderList();
  const std::vector<SceneObject*>& drawn = scene_.getUsedRenderList();
  // Cleared before the build, so a failed frame leaves no entries from the last one.
  entryOfBeam_.clear();
  if (!list_.build(drawn, materials)) return false;
  for (SceneObject* entry : drawn) {
    const SceneObject* object = objectDrawnFor(entry);
    const MeshObject* mesh = object->asMeshObject();
    // This condition has to select the same objects in the same order as list_.build. The size
    // comparison at the end catches a differing count, but not a differing order. The lookup
    // throws for an unknown object, so it comes after the mesh checks.
    if (mesh && mesh->isMeshReady() && mesh->hasMesh()) entryOfBeam_.push_back(entryOf_.at(object));
  }
  return entryOfBeam_.size() == list_.size();
}

}  // namespace arbolux::test
