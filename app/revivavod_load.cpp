// Loading a directory into the beam-tree scene: one node per folder and file,
// then folder sizes, layout and beams; a failed load tells the user and asks
// the window to close.
#include <memory>

#include "app/revivavod_cene.h"
#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "platform/shell.h"
#include "tree/scanner.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The scanner's findings as tree nodes of the scene; the top folder goes
// under the scene's root object and becomes treeRoot.
class SceneTreeSink final : public ScanSink {
 public:
  explicit SceneTreeSink(RevivavoDcene& scene) : scene_(scene) {}

  Folder createFolder(Folder parent, std::string_view name) override {
    SceneObject* under = parent ? static_cast<TreeNode*>(parent) : &scene_.getRootObject();
    TreeNode* node = scene_.createNode(under, false);
    node->name.assign(name);
    if (under == &scene_.getRootObject()) scene_.treeRoot = node;
    return node;
  }

  void createFile(Folder parent, std::string_view name, int64_t bytes) override {
    TreeNode* folder = static_cast<TreeNode*>(parent);
    TreeNode* node = scene_.createNode(folder, true);
    node->size = bytes / 1024;
    node->leafSize = node->size;
    node->name.assign(name);
    ++folder->fileCount;
  }

 private:
  RevivavoDcene& scene_;
};

const char* const kLoadFailedText =
    "Error while reading directory!\n\nPlease choose a smaller directory / a directory without "
    "locked files!\n";

}  // namespace

TreeNode* RevivavoDcene::createNode(SceneObject* parent, bool isFile) {
  auto node = std::make_shared<TreeNode>();
  node->setScene(this);
  if (isFile)
    parent->addChildFront(node);
  else
    parent->addChild(node);
  addObject(node);
  node->isFile = isFile;
  auto renderer = std::make_shared<MeshRenderer>();
  renderer->setScene(this);
  renderer->setObject(node);
  node->setRenderer(renderer);
  renderer->onAttached();
  addRenderer(renderer);
  return node.get();
}

bool RevivavoDcene::scanAndBuild(const std::string& path) {
  SceneTreeSink sink(*this);
  if (!scanDirectory(path, sink)) return false;
  sumSizes(*treeRoot);
  layoutSlots(*treeRoot, LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  buildBeamTree(*treeRoot, true);
  orthoSize = 25.0f;
  return true;
}

bool RevivavoDcene::loadDirectory(const std::string& path) {
  if (scanAndBuild(path)) return true;
  log("LOADING FAILED");
  messageBox(kLoadFailedText, "Vavivedi", MB_OK);
  requestClose();
  return false;
}

const char* loadFailedText() { return kLoadFailedText; }

}  // namespace arbolux
