#pragma once
// The looks of the beams of a tree (tree/beam_colour): every look but the
// lit one is kept by the node and drawn as its material; the lit one is
// drawn over the picture (the scene's lit beams).
#include <functional>

#include "nodes/tree_node.h"
#include "render/beam_instance.h"
#include "render/render_types.h"

namespace arbolux {

// Every material the plain, faded and matched looks give beams, as retained
// beams carry them (the plain ones first).
BeamMaterials beamLookMaterials();
// Sets the look drawn; a node without a beam built is left so.
void applyBeamLook(TreeNode& node, const BeamLook& look);
// applyBeamLook on every node of root's tree (no recursion).
void applyBeamLooks(TreeNode& root, const std::function<BeamLook(const TreeNode&)>& lookOf);

}  // namespace arbolux
