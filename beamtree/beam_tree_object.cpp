/*
 * Keeps borrowed pointers to the tree and beams, and falls back to the base class's box when the
 * picked entry has none.
 */
#include "beamtree/beam_tree_object.h"

#include "engine/scene.h"

namespace arbolux {

void BeamTreeObject::show(const FileTree* tree, const ShownBeams* beams) {
  tree_ = tree;
  beams_ = beams;
  // The old index could name a different entry in the new tree.
  pickedEntry_ = FileTree::kNone;
}

void BeamTreeObject::pickedBox(Vector4* lo, Vector4* hi) const {
  if (tree_ && beams_ && beamWorldBox(*beams_, *tree_, pickedEntry_, lo, hi)) return;
  SceneObject::pickedBox(lo, hi);
}

void BeamTreeRenderer::render(MeshDetail) {
  if (!getScene()) return;
  DrawPass pass;
  pass.mode = DrawPass::Mode::full;
  drawer_.drawList(*getScene(), pass);
}

}  // namespace arbolux
