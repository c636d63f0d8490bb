#pragma once
// The beam-tree scene: shows a directory as a beam tree under an orbiting
// view with a perspective and an orthographic projection, picks the beam
// under the mouse every frame and draws the control panel over it.
#include <cstdint>
#include <optional>
#include <string>

#include "app/folder_navigation.h"
#include "app/help_overlay.h"
#include "app/load_failure_box.h"
#include "app/orbit_view.h"
#include "beamtree/pick_index.h"
#include "beamtree/pick_key.h"
#include "engine/scene.h"
#include "load/load_job.h"
#include "tree/scan_options.h"
#include "tree/tree_node.h"
#include "ui/load_failure.h"

namespace arbolux {

class Dialog;
class Control;

class RevivavoDcene : public Scene {
 public:
  RevivavoDcene();
  ~RevivavoDcene() override;

  void init(SceneHost* application) override;
  void onGuiEvent(uint32_t event, int id, Control* control, void* user) override;
  void reset() override;
  void render(float elapsedSeconds) override;

  void setControlPanel(Dialog* panel) { controlPanel = panel; }
  Dialog* getControlPanel() const { return controlPanel; }
  void createControls();
  // The details text, Back, Rescan and the trail, and every hotkey's tooltip.
  void createNavigationControls();
  // Lays the panel out for layoutSize() and remembers that size.
  void layoutControls();
  // The size the panel follows: the real back buffer when there is a window,
  // else the application's size.
  SurfaceDesc layoutSize() const;
  // True when layoutSize() differs from the size of the last layout (a resize).
  bool layoutSizeChanged() const;

  // A node of the scene under parent, with its renderer: files in front,
  // folders at the back of the parent's children.
  TreeNode* createNode(SceneObject* parent, bool isFile);
  // Loads path with the load job and takes its tree; a failed load logs,
  // drops what the scan made and shows the failure box (the program goes on,
  // with the empty scene). Returns whether the load succeeded.
  bool loadDirectory(const std::string& path);
  // Takes the finished tree of a load: its nodes join the scene in their
  // order, each with its renderer, its root becomes treeRoot, and the view
  // gets the settings of a fresh tree.
  void takeTree(LoadedTree tree);

  // The failed load shown in the failure box until OK is pressed; none
  // after a load that succeeded, after OK, and after a reset.
  const std::optional<LoadFailure>& loadFailure() const { return loadFailure_; }
  // Logs the failure, drops what the scan made and shows the box.
  void failLoad(const LoadFailure& failure);
  void showLoadFailure(const LoadFailure& failure);
  void dismissLoadFailure();
  LoadFailureBox& failureBox() { return failureBox_; }
  // Window messages for the scene's own dialogs (the failure box, while
  // shown, takes them all); true when one was used.
  bool msgProc(const Message& message);
  void showNodeInfo(TreeNode* node);
  // Picks through the pick index; a frame whose pointer, viewport, view,
  // projection, eye and tree are those of the last pick keeps its result
  // (marked picked again, its texts already shown).
  void pickUnderMouse();
  // To be called after every change to the tree's nodes, placement or sizes:
  // the next pick makes the pick index again.
  void treeChanged() { ++treeVersion_; }
  void updateView(float elapsedSeconds);
  // The orthographic view's size (at least its smallest), its projection
  // made again and chosen.
  void setOrthoSize(float size);
  void updateProjection(float elapsedSeconds);

  // The chosen-folder path of the load command: reset, init, loadDirectory.
  // Also used for a DIR given on the command line. Whether the load succeeded.
  bool openDirectory(const std::string& path);

  // Going into folders and back, fitting, zooming, help and rescan
  // (beam_tree_scene_navigation.cpp, beam_tree_scene_trail.cpp).
  // The root shown: treeRoot or a folder below it, laid out and built as if
  // it had been loaded; only it and what lies below it are drawn and picked.
  TreeNode* shownRoot() const {
    return navigation_.treeRoot() == treeRoot ? navigation_.shownRoot() : treeRoot;
  }
  FolderNavigation& navigation() { return navigation_; }
  // Shows folder as the root (a double-click on its beam); false when it is
  // shown already or is no folder of the tree.
  bool enterFolder(TreeNode* folder);
  // The folder at path below the loaded folder, as enterFolder; false when
  // there is no such folder.
  bool enterPath(const std::string& path);
  bool goBack();
  // Home: the view turned as it is, fitted to the shown tree.
  void fitView();
  // A turn of the mouse wheel (120 a notch, positive away from the user: in).
  void zoomByWheel(int wheelDelta);
  // F5: loads the shown root's folder again (a scan file: reads it again and
  // goes back into the folder shown); without a tree, the last load again.
  void rescan();
  // Escape: closes the innermost of the help and a running load.
  bool escapeInnermost();
  bool loadRunning() const;
  HelpOverlay& helpOverlay() { return help_; }
  void showHelp();
  // Input that neither the scene's boxes nor the panel took: double-click,
  // Enter, Home, the wheel, F1 and ?, Escape. True when used.
  bool viewMessage(const Message& message);
  // What was loaded (the folder or scan file chosen), and the loaded folder's
  // absolute path; empty before a load.
  const std::string& loadSource() const { return loadSource_; }
  const std::string& loadedPath() const { return loadedPath_; }
  // Where the folder chooser opens: where the last load was (else home).
  std::string chooserStartFolder() const;
  // The details block of the node under the mouse (beside its texts).
  std::string detailsText(const TreeNode* node) const;
  // A tree came or went: the navigation starts at its root, the trail, the
  // panel's buttons and the window title follow.
  void treeReplaced();
  // The tree is gone (reset): no navigation, no loaded path.
  void forgetTree();
  // The trail, Back and Rescan laid out for the shown root.
  void layoutNavigation();
  // The panel events of Back, Rescan and the trail; false for other controls.
  bool onNavigationEvent(int id);

  // Commands of the panel.
  void loadDirectoryCommand();
  void twoDView();
  void setOrtho(bool checked);
  void setFog(bool checked);

  ScanOptions scanOptions;           // what every load leaves out
  TreeNode* treeRoot = nullptr;      // the loaded tree (null: none), an object of the scene
  size_t beamsNotMade = 0;           // of the last load: cylinders that could not be made
  TreeNode* selectedNode = nullptr;  // the node under the mouse in the last frame
  Dialog* controlPanel = nullptr;    // not owned

  OrbitView view;

  // Projections: the one shown (displayedProjection) moves toward the chosen
  // one (projection) each frame by elapsed * projectionSpeed of the way.
  Matrix4 perspectiveProjection;
  Matrix4 orthoProjection;
  Matrix4 displayedProjection = Matrix4::zero();
  Matrix4 projection;
  float projectionSpeed = 8.0f;
  bool perspective = true;
  float orthoSize = 25.0f;  // width and height of the orthographic view

  // Size of the last layout; -1 before the first.
  int laidOutWidth = -1, laidOutHeight = -1;

  // Input state, readable by tests.
  const std::array<bool, 256>& keys() const { return keys_; }
  void setMousePosition(int x, int y) { mouseX_ = x; mouseY_ = y; }

 private:
  // The load has ended: its tree joins the scene, and a failed one takes the
  // failure path. Returns whether it succeeded.
  bool finishLoad(const std::string& path);
  void adoptTree(LoadedTree tree);

  LoadJob loadJob_;

  struct KeptPick {
    PickKey key;
    TreeNode* result = nullptr;
    Dialog* panel = nullptr;  // that shows the result's texts
    bool valid = false;
  };
  bool keptPickHolds(const PickKey& key) const;

  uint64_t treeVersion_ = 0;
  PickIndex pickIndex_;
  uint64_t indexedVersion_ = 0;
  KeptPick keptPick_;

  std::optional<LoadFailure> loadFailure_;
  LoadFailureBox failureBox_;

  FolderNavigation navigation_;
  std::vector<TreeNode*> trailShown_;  // the folder of each trail button
  HelpOverlay help_;
  std::string loadSource_, loadedPath_;
  // After a navigation: the new root's view and texts.
  void shownRootChanged();

  // The steps of updateView.
  void turnWithLeftDrag();
  void zoomWithRightDrag(float elapsedSeconds);
  void centreOnSelection();
  void approachTargets(float elapsedSeconds);
  void placeEye();
};

}  // namespace arbolux
