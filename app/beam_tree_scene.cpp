// The beam-tree scene: construction, init, reset, the frame, and the pick of
// the node under the mouse with its information texts.
#include "app/beam_tree_scene.h"

#include <chrono>

#include "app/beam_tree_scene_panel.h"
#include "base/frame_stats.h"
#include "beamtree/beam_looks.h"
#include "beamtree/pick_rule.h"
#include "tree/node_details.h"
#include "engine/camera.h"
#include "render/device.h"
#include "tree/node_info.h"
#include "ui/dialog.h"

namespace arbolux {

RevivavoDcene::RevivavoDcene()
    : beamDrawer_(beamLookMaterials()) {
  listDrawer = &beamDrawer_;
  load_.job().largestListed = kLargestRows;
  view.eye = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  view.targetLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  view.currentLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  perspective = true;
}

RevivavoDcene::~RevivavoDcene() {
  load_.cancel();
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
  selectedNode = FileTree::kNone;
  beamObject_ = std::make_shared<BeamTreeObject>();
  adoptObject(beamObject_, &rootObject_, std::make_shared<BeamTreeRenderer>(beamDrawer_));
  showBeams();
  projectionSpeed = 8.0f;
  projection = perspective ? perspectiveProjection : orthoProjection;
}

void RevivavoDcene::reset() {
  Scene::reset();
  beamObject_.reset();
  dropTree();
  keptPick_ = {};
  // The tree is gone; the next init would empty it too, but nothing may
  // follow the pointer meanwhile.
  selectedNode = FileTree::kNone;
  dismissLoadFailure();
  forgetTree();
  // The objects are gone: nothing chosen, lit up or listed.
  selection_ = highlighted_ = FileTree::kNone;
  setLitBeams({});
  markedFor_ = FileTree::kNone;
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
  if (!hasTree()) return;
  const auto start = std::chrono::steady_clock::now();
  pickNodeUnderMouse();
  frameStats().addPickTime(
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

void RevivavoDcene::pickNodeUnderMouse() {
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
  key.beamsShown = beamsShown_;
  if (keptPickHolds(key)) {
    markPickedEntry();  // the object's flag was cleared by this frame's update
    return;
  }
  const PickRay ray =
      pickRayThrough(key.mouseX, key.mouseY, key.viewport, key.projection, key.view, key.world);
  float best = kPickStartDistance;
  selectedNode = tree_->picks.pick(tree_->files, tree_->beams, ray.origin, ray.direction, key.eye, best);
  markPickedEntry();
  showNodeInfo(infoNode());
  keptPick_ = {key, selectedNode, controlPanel, true};
}

bool RevivavoDcene::keptPickHolds(const PickKey& key) const {
  return keptPick_.valid && keptPick_.key == key && keptPick_.result == selectedNode &&
         keptPick_.panel == controlPanel;
}

void RevivavoDcene::markPickedEntry() {
  if (!beamObject_) return;
  beamObject_->setPickedEntry(selectedNode);
  if (selectedNode != FileTree::kNone) markPicked(beamObject_.get());
}

const FileTree& RevivavoDcene::files() const {
  static const FileTree none;
  return tree_ ? tree_->files : none;
}

void RevivavoDcene::showNodeInfo(FileTree::Index node) {
  const NodeInfoTexts texts = nodeInfoTexts(files(), node, hasTree() ? 0 : FileTree::kNone);
  if (!controlPanel) return;
  if (Control* header = controlPanel->getControl(kHeaderText, ControlKind::Static))
    header->setTextUtf8(texts.header);
  if (Control* body = controlPanel->getControl(kBodyText, ControlKind::Static))
    body->setTextUtf8(texts.body);
  if (Control* details = controlPanel->getControl(kDetailsText, ControlKind::Static))
    details->setTextUtf8(detailsText(node));
}

}  // namespace arbolux
