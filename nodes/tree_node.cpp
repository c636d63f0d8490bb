/*
 * Derives a node's material from its colour, look and file kind whenever asked, so the node itself
 * stores none.
 */
#include "nodes/tree_node.h"

#include "nodes/beam_materials.h"

namespace arbolux {

size_t TreeNode::materialCount() const { return colourKind_ == BeamColour::Kind::none ? 0 : 1; }

Material TreeNode::material(size_t) const { return beamLookMaterial(*this, beamLook()); }

Material beamLookMaterial(const TreeNode& node, const BeamLook& look) {
  return beamLookMaterial(node.beamColour(), look, node.isFile, node.name, node.executable);
}

}  // namespace arbolux
