#pragma once
// The whole beam tree as one scene object: the scene lists it once, its one
// renderer draws the retained beams of the root shown, and while it is
// picked its box is the picked beam's. The beams and the tree are the
// scene's (not owned); the scene's list drawer draws them frame by frame,
// the renderer only when the scene draws its list entry by entry.
#include <memory>

#include "beamtree/beam_list_drawer.h"
#include "beamtree/shown_beams.h"
#include "engine/renderer.h"
#include "engine/scene_object.h"

namespace arbolux {

class BeamTreeObject final : public SceneObject {
 public:
  // The beams shown (null: none) of tree.
  void show(const FileTree* tree, const ShownBeams* beams);
  const ShownBeams* beams() const { return beams_; }
  // The entry framed while the object is picked (kNone: none).
  void setPickedEntry(FileTree::Index entry) { pickedEntry_ = entry; }
  FileTree::Index pickedEntry() const { return pickedEntry_; }
  void pickedBox(Vector4* lo, Vector4* hi) const override;

 private:
  const FileTree* tree_ = nullptr;
  const ShownBeams* beams_ = nullptr;
  FileTree::Index pickedEntry_ = FileTree::kNone;
};

// Draws the beams in full through the drawer (which holds them on the device).
class BeamTreeRenderer final : public Renderer {
 public:
  explicit BeamTreeRenderer(BeamListDrawer& drawer) : drawer_(drawer) {}
  void render(MeshDetail detail) override;
  void onAttached() override {}
  void onLostDevice(void*) override {}
  void onDestroyDevice(void*) override {}
  int onResetDevice(Device*, const SurfaceDesc&, void*) override { return 0; }

 private:
  BeamListDrawer& drawer_;
};

}  // namespace arbolux
