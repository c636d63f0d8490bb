/*
 * Makes a scan's scene nodes into a list of beams and ties each beam to its tree entry. The
 * constructor numbers the nodes, which then must be drawn before show() places them, gives them to
 * the scene and reads the render list back. HandBeams takes the same path for beams given one by
 * one: it replays them as a scan of nested folders, draws each node by its index and calls show().
 */
#include "tests/beamtree/shown_node_beams.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nodes/beam_materials.h"

namespace arbolux::test {

ShownNodeBeams::ShownNodeBeams(const ScanRecord& record) : both(record) {
  // Node i belongs to entry i; show() needs the way back, from object to entry.
  for (Index i = 0; i < both.nodes.size(); ++i) entryOf_[both.nodes[i]] = i;
  scene_.init(&host_);
}

bool ShownNodeBeams::show() {
  const Matrix4 identity;
  both.holder.updateWorldMatricesAndBounds(&identity);
  // Into the scene in the tree's order, each keeping its parent.
  std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> owner;
  // The nodes are listed as plain pointers, but the scene takes shared ones, so each is looked up
  // among its owners.
  for (const auto& made : both.made) owner[made.get()] = made;
  std::vector<std::shared_ptr<SceneObject>> objects;
  for (TreeNode* node : both.nodes) objects.push_back(owner.at(node));
  scene_.adoptObjects(objects, true);
  scene_.buildRenderList();
  const std::vector<SceneObject*>& list = scene_.getUsedRenderList();
  if (!shown.list.build(list, BeamMaterials{{folderBeamMaterial()}, {fileBeamMaterial(0, 0)}}))
    return false;
  // The beams are the list's entries with a mesh to draw, in its order.
  shown.top = 0;
  shown.entryOfBeam.clear();
  shown.beamOfEntry.resize(both.tree.size(), ShownBeams::kNoBeam);
  for (SceneObject* object : list) {
    const MeshObject* mesh = object->asMeshObject();
    // Must skip just what the list build skips, because beams are matched to entries by position
    // alone; the count compared at the end checks this.
    if (!mesh || !mesh->isMeshReady() || !mesh->hasMesh()) continue;
    const Index entry = entryOf_.at(object);
    shown.beamOfEntry[entry] = static_cast<uint32_t>(shown.entryOfBeam.size());
    shown.entryOfBeam.push_back(entry);
  }
  return shown.entryOfBeam.size() == shown.list.size();
}

BeamWorldBoxOf ShownNodeBeams::worldBox() const {
  // The function holds this object's address and reads the boxes when called, so it must not
  // outlive the object. Without a beam, lo and hi stay untouched.
  return [this](Index i, Vector4* lo, Vector4* hi) {
    if (shown.beamOf(i) == ShownBeams::kNoBeam) return false;
    *lo = both.nodes[i]->getWorldBoxMin();
    *hi = both.nodes[i]->getWorldBoxMax();
    return true;
  };
}

void drawAsBeam(TreeNode& node, Vector4 position, float radius, float length, Vector4 rotation) {
  node.setPosition(position);
  node.setRotation(rotation);
  node.beamRadius = radius;
  node.beamLength = length;
  node.setBeamColour(node.isFile ? BeamColour{BeamColour::Kind::file, 0.5f, 0.5f}
                                 : BeamColour{BeamColour::Kind::folder, 0.0f, 0.0f});
  node.setBeamLook(BeamLook{});
  node.setBeamBuilt(true);
  node.setMeshReady(true);
  node.setVisibleFlag(true);
  // Signs are dropped to keep the box's minimum below its maximum: radius -0.3 and length -2 give
  // half sizes 0.3 and 1. The node itself keeps the signed values.
  const float r = std::fabs(radius), h = std::isnan(length) ? 1.0f : std::fabs(length) * 0.5f;
  node.setLocalBox(Vector4(-r, -r, -h), Vector4(r, r, h));
}

HandBeams::Index HandBeams::beam(Index parent, Vector4 position, float radius, float length,
                                 Vector4 rotation) {
  beams_.push_back({parent, position, rotation, radius, length});
  return static_cast<Index>(beams_.size() - 1);
}

std::unique_ptr<ShownNodeBeams> HandBeams::show() const {
  ScanRecord scan;
  ScanRecorder recorder(&scan);
  std::vector<std::pair<Index, ScanSink::Folder>> open;  // the folders entered, innermost last
  for (Index i = 0; i < beams_.size(); ++i) {
    // Leaves folders until the parent is innermost. With parents 0, 1, 0 for beams 1 to 3, beam 3
    // closes 2 and 1 and enters under 0. A parent already closed empties the stack, which is
    // refused below.
    while (!open.empty() && open.back().first != beams_[i].parent) {
      recorder.folderLeft(open.back().second);
      open.pop_back();
    }
    if (open.empty() != (i == 0)) return nullptr;  // not listed after its parent
    ScanSink::Folder parent = open.empty() ? nullptr : open.back().second;
    open.push_back({i, recorder.folderEntered(parent, "b" + std::to_string(i), {4096, 4096})});
  }
  for (; !open.empty(); open.pop_back()) recorder.folderLeft(open.back().second);
  auto shown = std::make_unique<ShownNodeBeams>(scan);
  if (shown->tree().size() != beams_.size()) return nullptr;
  for (Index i = 0; i < beams_.size(); ++i) {
    const Beam& beam = beams_[i];
    TreeNode& node = *shown->node(i);
    drawAsBeam(node, beam.position, beam.radius, beam.length, beam.rotation);
    // After drawAsBeam, which sets its own local box and marks the mesh ready; both would
    // otherwise be overwritten.
    if (beam.boxHalf != 0.0f) {
      const float h = beam.boxHalf;
      node.setLocalBox(Vector4(-h, -h, -h), Vector4(h, h, h));
    }
    node.setMeshReady(beam.drawn);
  }
  if (!shown->show()) return nullptr;
  return shown;
}

}  // namespace arbolux::test
