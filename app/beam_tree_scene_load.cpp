// Loading a directory into the beam-tree scene: one node per folder and file,
// then folder sizes, layout and beams; a failed load tells the user and asks
// the window to close.
#include <memory>

#include "app/beam_tree_scene_load.h"

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/log.h"
#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "engine/renderer.h"
#include "platform/window/shell.h"
#include "tree/scanner.h"
#include "tree/tree_sink.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The steps of createNode; a load appends files at the back and lets the
// scanner's sink order each folder once its listing has ended.
TreeNode* attachNode(RevivavoDcene& scene, SceneObject* parent, bool isFile, bool fileAtBack) {
  auto node = std::make_shared<TreeNode>();
  node->setScene(&scene);
  if (isFile && !fileAtBack)
    parent->addChildFront(node);
  else
    parent->addChild(node);
  scene.addObject(node);
  node->isFile = isFile;
  auto renderer = std::make_shared<MeshRenderer>();
  renderer->setScene(&scene);
  renderer->setObject(node);
  node->setRenderer(renderer);
  renderer->onAttached();
  scene.addRenderer(renderer);
  return node.get();
}

}  // namespace

TreeNode* RevivavoDcene::createNode(SceneObject* parent, bool isFile) {
  return attachNode(*this, parent, isFile, false);
}

TreeNodeSink::Factory sceneNodeFactory(RevivavoDcene& scene) {
  return [&scene](SceneObject* parent, bool isFile) {
    return attachNode(scene, parent, isFile, true);
  };
}

bool scanIntoScene(RevivavoDcene& scene, const std::string& path, const ScanOptions& options) {
  TreeNodeSink sink(sceneNodeFactory(scene), &scene.getRootObject(), &scene.treeRoot);
  return scanDirectory(path, sink, ScanMode::parallel, options);
}

bool RevivavoDcene::scanAndBuild(const std::string& path) {
  if (!scanIntoScene(*this, path, scanOptions)) return false;
  sumSizes(*treeRoot);
  layoutSlots(*treeRoot, LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  buildBeamTree(*treeRoot, true);
  orthoSize = 25.0f;
  return true;
}

bool RevivavoDcene::loadDirectory(const std::string& path) {
  if (scanAndBuild(path)) return true;
  log(texts::kLogLoadFailed);
  messageBox(texts::kLoadFailedText, texts::kLoadFailedCaption, MB_OK);
  requestClose();
  return false;
}

const char* loadFailedText() { return texts::kLoadFailedText; }

}  // namespace arbolux
