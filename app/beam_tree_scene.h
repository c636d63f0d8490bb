#pragma once
// The beam-tree scene: shows a directory as a beam tree under an orbiting
// view with a perspective and an orthographic projection, picks the beam
// under the mouse every frame and draws the control panel over it.
#include <cstdint>
#include <optional>
#include <string>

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
  // Also while the view glides or the projection blends.
  bool animating() const override;

  void setControlPanel(Dialog* panel) { controlPanel = panel; }
  Dialog* getControlPanel() const { return controlPanel; }
  void createControls();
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
  // To be called after every change to the nodes' own fields (sizes, beam
  // dimensions) that the engine does not see: the next pick makes the pick
  // index again. Changes of placement, links, boxes and meshes the engine
  // tracks (changeVersion) do the same by themselves.
  void treeChanged() {
    ++treeVersion_;
    contentChanged();
  }
  void updateView(float elapsedSeconds);
  // Moves the shown projection toward the chosen one; once within 1e-6 of it
  // (relative) it is the chosen one.
  void updateProjection(float elapsedSeconds);
  // The view glide and the projection blend have reached their targets.
  bool viewAtRest() const;

  // The chosen-folder path of the load command: reset, init, loadDirectory.
  // Also used for a DIR given on the command line. Whether the load succeeded.
  bool openDirectory(const std::string& path);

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
  void pickNodeUnderMouse();  // pickUnderMouse without its timing

  uint64_t treeVersion_ = 0;
  PickIndex pickIndex_;
  uint64_t indexedVersion_ = 0;
  uint64_t indexedSceneVersion_ = 0;
  KeptPick keptPick_;

  std::optional<LoadFailure> loadFailure_;
  LoadFailureBox failureBox_;

  // The steps of updateView.
  void turnWithLeftDrag(bool left, int x, int y);
  void zoomWithRightDrag(bool right, int y, float elapsedSeconds);
  void centreOnSelection(bool pressed);
  void approachTargets(float elapsedSeconds);
  void placeEye();
};

}  // namespace arbolux
