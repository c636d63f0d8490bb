#pragma once
// How a beam is drawn at the moment: the colour of its build (or, coloured by
// type, its file kind's), faded back while a search shows others, brightened
// as a match, lit up while its entry in the panel's lists is under the
// pointer. Every look but the last is a material of the node; the lit one is
// drawn over the picture (the scene's lit beams).
#include <functional>

#include "render/beam_instance.h"
#include "render/render_types.h"
#include "tree/tree_node.h"

namespace arbolux {

struct BeamLook {
  bool byType = false;       // a file takes its kind's colour
  bool faded = false;        // a search is shown that it does not match
  bool matched = false;      // it matches the search shown
  bool highlighted = false;  // its entry in a list is under the pointer
};

Material beamLookMaterial(const TreeNode& node, const BeamLook& look);
// A material in a look (byType aside, which chooses the base).
Material lookedMaterial(Material base, const BeamLook& look);
// Every material the plain, faded and matched looks give beams, as retained
// beams carry them (the plain ones first).
BeamMaterials beamLookMaterials();
// Sets the material drawn; a node without one (no beam built) is left so.
void applyBeamLook(TreeNode& node, const BeamLook& look);
// applyBeamLook on every node of root's tree (no recursion).
void applyBeamLooks(TreeNode& root, const std::function<BeamLook(const TreeNode&)>& lookOf);

}  // namespace arbolux
