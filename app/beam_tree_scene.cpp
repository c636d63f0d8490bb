// The beam-tree scene: construction, init, reset, the frame, and the pick of
// the node under the mouse with its information texts.
#include "app/beam_tree_scene.h"

#include <chrono>

#include "app/beam_tree_scene_panel.h"
#include "base/frame_stats.h"
#include "beamtree/beam_looks.h"
#include "beamtree/picking.h"
#include "engine/camera.h"
#include "nodes/node_texts.h"
#include "render/device.h"
#include "ui/dialog.h"

namespace arbolux {

RevivavoDcene::RevivavoDcene()
    : beamDrawer_(beamLookMaterials()) {
  listDrawer = &beamDrawer_;
  view.eye = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  view.targetLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  view.currentLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  perspective = true;
}

RevivavoDcene::~RevivavoDcene() {
  load_.cancel();
  placing_ = {};
  reset();
  listDrawer = nullptr;  // the drawer goes before the scene's base
}

void RevivavoDcene::init(SceneHost* application) {
  Scene::init(application);
  camera_->setLookAt(0.0f, 0.0f, 0.0f);
  view.distance = view.targetDistance = 30.0f;
  view.yaw = view.targetYaw = -1.0471976f;
  view.pitch = view.targetPitch = 0.34906587f;
  view.speed = 12.0f;
  view.pitchSensitivity = 2.0943952f;
  view.leftDragging = view.rightDragging = false;
  settled_ = {};
  camera_->setPosition(-50.0f, -50.0f, -50.0f);
  orthoSize = 25.0f;
  perspectiveProjection = matrixPerspectiveFovLH(camera_->fieldOfView, camera_->aspectRatio,
                                                 camera_->nearPlane, camera_->farPlane);
  orthoProjection = matrixOrthoLH(orthoSize, orthoSize, camera_->nearPlane, camera_->farPlane);
  selectedNode = nullptr;
  projectionSpeed = 8.0f;
  projection = perspective ? perspectiveProjection : orthoProjection;
}

void RevivavoDcene::reset() {
  Scene::reset();
  treeRoot = nullptr;
  treeChanged();
  pickIndex_.clear();
  keptPick_ = {};
  // The objects are gone; the next init would empty it too, but nothing may
  // follow the pointer meanwhile.
  selectedNode = nullptr;
  dismissLoadFailure();
  forgetTree();
  // The objects are gone: nothing chosen, lit up or listed.
  selection_ = highlighted_ = nullptr;
  setLitBeams({});
  markedFor_ = nullptr;
  clearMarkedBox();
  coloursPlain_ = true;
  largest_ = {};
  kindShares_.clear();
  search_.clear();  // the field keeps its text for the next tree
  showSearchLine();
  showLargestRows();
  showLegend();
  layoutActions();
  showActionStatus("");
}

void RevivavoDcene::render(float elapsedSeconds) {
  if (!active_) {
    takeInput();  // an inactive scene lets its input go
    return;
  }
  if (loadRunning()) {
    renderLoadFrame(elapsedSeconds);
    return;
  }
  if (device_ && sceneSurface_) device_->setRenderTarget(0, sceneSurface_);
  if (firstFrame_) {
    layoutControls();
    setUpLight(Vector4(-1.0f, -1.0f, 1.0f));
    forgetPicture();  // the light is not in the picture's key
  } else if (layoutSizeChanged()) {
    layoutControls();
  }
  updateTimer();
  updateFade();
  updateView(elapsedSeconds);
  updateObjects();
  updateWorldMatrices();
  buildRenderList();
  applyViewMatrix();
  updateProjection(elapsedSeconds);
  followHoveredEntry();
  updateMarkedBox();
  pickUnderMouse();
  drawPicture();  // the background and the beams, kept while nothing they show changed
  if (!targetMissing()) {  // without the scene texture the panel would land on the back buffer
    if (device_) device_->beginScene();
    if (controlPanel) controlPanel->onRender(elapsedSeconds);
    failureBox_.render(elapsedSeconds);
    help_.render(elapsedSeconds);
    if (device_) device_->endScene();
  }
  purgeRemoved();
  firstFrame_ = false;
}

void RevivavoDcene::pickUnderMouse() {
  if (!shownRoot()) return;
  const auto start = std::chrono::steady_clock::now();
  pickNodeUnderMouse();
  frameStats().addPickTime(
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

void RevivavoDcene::pickNodeUnderMouse() {
  TreeNode* root = shownRoot();
  PickKey key;
  key.mouseX = mouseX_;
  key.mouseY = mouseY_;
  if (device_) {
    key.viewport = device_->getViewport();
  } else if (application_) {
    key.viewport.width = application_->getWidth();
    key.viewport.height = application_->getHeight();
  }
  key.projection = getProjection();
  key.view = camera_ ? camera_->getViewMatrix() : Matrix4::identity();
  key.world = currentWorld_;
  key.eye = camera_ ? camera_->getWorldPosition() : view.eye;
  key.tree = root;
  key.treeVersion = treeVersion_;
  key.sceneVersion = changeVersion();
  if (keptPickHolds(key)) {
    markPicked(selectedNode);  // its flag was cleared by this frame's update
    return;
  }
  const PickRay ray =
      pickRayThrough(key.mouseX, key.mouseY, key.viewport, key.projection, key.view, key.world);
  if (pickIndex_.root() != root || indexedVersion_ != treeVersion_ ||
      indexedSceneVersion_ != key.sceneVersion) {
    pickIndex_.build(root);
    indexedVersion_ = treeVersion_;
    indexedSceneVersion_ = key.sceneVersion;
  }
  float best = kPickStartDistance;
  selectedNode = pickIndex_.pick(ray.origin, ray.direction, key.eye, best);
  markPicked(selectedNode);
  showNodeInfo(infoNode());
  keptPick_ = {key, selectedNode, controlPanel, true};
}

bool RevivavoDcene::keptPickHolds(const PickKey& key) const {
  return keptPick_.valid && keptPick_.key == key && keptPick_.result == selectedNode &&
         keptPick_.panel == controlPanel;
}

void RevivavoDcene::showNodeInfo(TreeNode* node) {
  const NodeInfoTexts texts = nodeInfoTexts(node, treeRoot);
  if (!controlPanel) return;
  if (Control* header = controlPanel->getControl(kHeaderText, ControlKind::Static))
    header->setTextUtf8(texts.header);
  if (Control* body = controlPanel->getControl(kBodyText, ControlKind::Static))
    body->setTextUtf8(texts.body);
  if (Control* details = controlPanel->getControl(kDetailsText, ControlKind::Static))
    details->setTextUtf8(detailsText(node));
}

}  // namespace arbolux
