#include "beamtree/beam_looks.h"

#include <vector>

#include "beamtree/beam_material.h"
#include "tree/file_kind.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The background the faded beams lean toward, and how far.
constexpr ColorValue kFadeTarget{0.78f, 0.87f, 0.97f, 1.0f};
constexpr float kFade = 0.75f;
constexpr ColorValue kMatchGlow{0.22f, 0.22f, 0.22f, 1.0f};
constexpr ColorValue kHighlightGlow{0.5f, 0.0f, 0.5f, 1.0f};  // the marked box's magenta, softer

ColorValue toward(const ColorValue& c, const ColorValue& target, float t) {
  return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
          c.a};
}

ColorValue plus(const ColorValue& c, const ColorValue& glow) {
  return {c.r + glow.r, c.g + glow.g, c.b + glow.b, c.a};
}

}  // namespace

Material beamLookMaterial(const TreeNode& node, const BeamLook& look) {
  return lookedMaterial(
      look.byType && node.isFile ? fileKindMaterial(fileKindOf(node)) : beamMaterialOf(node), look);
}

Material lookedMaterial(Material m, const BeamLook& look) {
  if (look.faded) {
    m.diffuse = toward(m.diffuse, kFadeTarget, kFade);
    m.ambient = toward(m.ambient, kFadeTarget, kFade);
    m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  if (look.matched) m.emissive = plus(m.emissive, kMatchGlow);
  if (look.highlighted) m.emissive = plus(m.emissive, kHighlightGlow);
  return m;
}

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
  if (node.materials.empty()) return;
  node.materials[0] = beamLookMaterial(node, look);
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
