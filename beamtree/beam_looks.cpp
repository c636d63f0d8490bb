#include "beamtree/beam_looks.h"

#include <vector>

#include "beamtree/beam_material.h"
#include "nodes/tree_sizes.h"

namespace arbolux {

BeamMaterials beamLookMaterials() {
  BeamMaterials materials;
  BeamLook looks[3];
  looks[1].faded = true;
  looks[2].matched = true;
  for (const BeamLook& look : looks) {
    materials.folders.push_back(lookedMaterial(folderBeamMaterial(), look));
    materials.files.push_back(lookedMaterial(fileBeamMaterial(0.0f, 0.0f), look));
  }
  return materials;
}

void applyBeamLook(TreeNode& node, const BeamLook& look) {
  if (node.materialCount() > 0) node.setBeamLook(look);
}

void applyBeamLooks(TreeNode& root, const std::function<BeamLook(const TreeNode&)>& lookOf) {
  std::vector<TreeNode*> stack{&root};
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    applyBeamLook(*node, lookOf(*node));
    for (size_t i = 0; i < node->getChildren().size(); ++i) stack.push_back(childNode(*node, i));
  }
}

}  // namespace arbolux
