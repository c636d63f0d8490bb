// Loading a directory into the beam-tree scene: one node per folder and file,
// then folder sizes, layout and beams; a failed load is shown in the window.
#include <memory>

#include "app/beam_tree_scene_load.h"

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/log.h"
#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "engine/renderer.h"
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

bool scanIntoScene(RevivavoDcene& scene, const std::string& path, LoadFailure* failure) {
  TreeNodeSink sink(
      [&scene](SceneObject* parent, bool isFile) { return attachNode(scene, parent, isFile, true); },
      &scene.getRootObject(), &scene.treeRoot);
  ScanFailure why;
  if (scanDirectory(path, sink, ScanMode::pipelined, &why)) return true;
  if (failure) *failure = LoadFailure{path, why.error, why.listingBroken};
  return false;
}

bool RevivavoDcene::scanAndBuild(const std::string& path, LoadFailure* failure) {
  if (!scanIntoScene(*this, path, failure)) {
    treeChanged();
    return false;
  }
  sumSizes(*treeRoot);
  layoutSlots(*treeRoot, LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  beamsNotMade = buildBeamTree(*treeRoot, true);
  treeChanged();
  orthoSize = 25.0f;
  return true;
}

bool RevivavoDcene::loadDirectory(const std::string& path) {
  LoadFailure failure;
  if (scanAndBuild(path, &failure)) return true;
  failLoad(failure);
  return false;
}

}  // namespace arbolux
