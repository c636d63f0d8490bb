/*
 * Makes a folder the displayed root by following parent links up from it, setting flags and
 * placement along that chain, then laying out and rebuilding the folder's subtree. Nodes above the
 * folder are hidden but not frozen, while the branches beside the chain are frozen. The box walk
 * reads these flags, so started at the tree's root it still reaches the folder shown.
 */
#include "beamtree/shown_root.h"

#include <algorithm>

#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "nodes/tree_sizes.h"
#include "tree/folder_by_path.h"

namespace arbolux {

namespace {

// Everything outside the chain from the tree's root to shown is frozen; the
// chain's nodes above shown keep still at the origin, undrawn.
void isolate(const std::vector<TreeNode*>& chain) {
  // Stops before the last node, which is shown itself: for a chain root, a, b it hides root and a,
  // and freezes their other children.
  for (size_t depth = 0; depth + 1 < chain.size(); ++depth) {
    TreeNode& ancestor = *chain[depth];
    ancestor.setFrozenFlag(false);
    ancestor.setVisibleFlag(false);
    ancestor.setPosition(0.0f, 0.0f, 0.0f);
    ancestor.setRotation(0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < ancestor.getChildren().size(); ++i) {
      TreeNode* child = childNode(ancestor, i);
      if (child != chain[depth + 1]) child->setFrozen(true);
    }
  }
  // An earlier call may have frozen this folder as a sibling of its own chain.
  chain.back()->setFrozen(false);
}

}  // namespace

BeamsNotMade showAsRoot(TreeNode& treeRoot, TreeNode& shown) {
  const std::vector<TreeNode*> chain = pathFromRoot(treeRoot, shown);
  // Returns before any flag or placement is touched when shown is not under treeRoot.
  if (chain.empty()) return {};
  isolate(chain);
  layoutSlots(shown, kTreeRootSlot, kTreeRootAlongX);
  return rebuildBeamTreeAsRoot(shown);
}

std::vector<TreeNode*> pathFromRoot(const TreeNode& root, TreeNode& node) {
  std::vector<TreeNode*> chain;
  for (TreeNode* up = &node; up; up = dynamic_cast<TreeNode*>(up->getParent())) {
    chain.push_back(up);
    if (up == &root) {
      std::reverse(chain.begin(), chain.end());
      return chain;
    }
  }
  return {};
}

bool drawnWorldBox(const TreeNode& root, Vector4* lo, Vector4* hi) {
  bool any = false;
  std::vector<const TreeNode*> stack{&root};
  while (!stack.empty()) {
    const TreeNode* node = stack.back();
    stack.pop_back();
    if (node->isFrozen()) continue;
    // Children are pushed before the visibility test, since a hidden node can have drawn
    // descendants.
    for (size_t i = 0; i < node->getChildren().size(); ++i) stack.push_back(childNode(*node, i));
    if (!node->isVisible() || !node->isMeshReady()) continue;
    Vector4 a, b;
    node->exactWorldBox(&a, &b);
    // The first box is copied whole because lo and hi may come in unset; they stay untouched when
    // the result is false.
    if (!any) {
      *lo = a;
      *hi = b;
      any = true;
      continue;
    }
    *lo = Vector4(std::min(lo->x, a.x), std::min(lo->y, a.y), std::min(lo->z, a.z));
    *hi = Vector4(std::max(hi->x, b.x), std::max(hi->y, b.y), std::max(hi->z, b.z));
  }
  return any;
}

TreeNode* findFolder(TreeNode& root, std::string_view path) {
  return folderByPath(&root, path, static_cast<TreeNode*>(nullptr),
                      [](TreeNode* folder, std::string_view name) -> TreeNode* {
                        for (size_t i = 0; i < folder->getChildren().size(); ++i) {
                          TreeNode* child = childNode(*folder, i);
                          // A file of the same name is passed over, so it cannot hide a folder.
                          if (!child->isFile && child->name == name) return child;
                        }
                        return nullptr;
                      });
}

}  // namespace arbolux
