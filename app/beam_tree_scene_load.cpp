// Loading a directory into the beam-tree scene: the load job reads and builds
// the tree, the scene takes it; a failed load tells the user and asks the
// window to close.
#include <memory>

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/log.h"
#include "platform/window/shell.h"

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
  loadJob_.start(path);  // runs to its end
  return finishLoad();
}

bool RevivavoDcene::finishLoad() {
  const LoadResult result = loadJob_.poll().result;
  LoadedTree tree = loadJob_.takeTree();
  if (result == LoadResult::succeeded) {
    takeTree(std::move(tree));
    return true;
  }
  if (result == LoadResult::cancelled) return false;
  adoptTree(std::move(tree));
  log(texts::kLogLoadFailed);
  messageBox(texts::kLoadFailedText, texts::kLoadFailedCaption, MB_OK);
  requestClose();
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
}

}  // namespace arbolux
