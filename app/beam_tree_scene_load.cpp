// Loading a directory into the beam-tree scene: the load job reads and builds
// the tree, the scene takes it; a failed load is shown in the window.
#include <memory>

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/log.h"

namespace arbolux {

TreeNode* RevivavoDcene::createNode(SceneObject* parent, bool isFile) {
  auto node = std::make_shared<TreeNode>();
  node->isFile = isFile;
  if (isFile)
    parent->addChildFront(node);
  else
    parent->addChild(node);
  adoptObject(node, nullptr, true);
  return node.get();
}

bool RevivavoDcene::loadDirectory(const std::string& path) {
  loadSource_ = path;
  loadJob_.start(path, scanOptions);  // runs to its end
  return finishLoad(path);
}

bool RevivavoDcene::finishLoad(const std::string& path) {
  const LoadResult result = loadJob_.poll().result;
  LoadedTree tree = loadJob_.takeTree();
  if (result == LoadResult::succeeded) {
    beamsNotMade = loadJob_.beamsNotMade();
    takeTree(std::move(tree));
    return true;
  }
  if (result == LoadResult::cancelled) return false;
  // What the scan made of the chosen folder goes with the tree here, so the
  // box stands over the empty scene.
  const ScanFailure& why = loadJob_.scanFailure();
  failLoad(LoadFailure{path, why.error, why.listingBroken});
  return false;
}

void RevivavoDcene::takeTree(LoadedTree tree) {
  adoptTree(std::move(tree));
  orthoSize = 25.0f;
}

void RevivavoDcene::adoptTree(LoadedTree tree) {
  if (!tree.root) return;
  treeRoot = tree.root;
  adoptObjects(std::move(tree.nodes), true);
  treeChanged();
  treeReplaced();
}

}  // namespace arbolux
