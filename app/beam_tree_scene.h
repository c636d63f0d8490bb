#pragma once
// The beam-tree scene: shows a directory as a beam tree under an orbiting
// view with a perspective and an orthographic projection, picks the beam
// under the mouse every frame and draws the control panel over it.
#include <cstdint>
#include <string>

#include "app/orbit_view.h"
#include "engine/scene.h"
#include "tree/scan_options.h"
#include "tree/tree_node.h"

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
  // Lays the panel out for layoutSize() and remembers that size.
  void layoutControls();
  // The size the panel follows: the real back buffer when there is a window,
  // else the application's size.
  SurfaceDesc layoutSize() const;
  // True when layoutSize() differs from the size of the last layout (a resize).
  bool layoutSizeChanged() const;

  TreeNode* createNode(SceneObject* parent, bool isFile);
  // Scans, sums, lays out and builds; on failure logs, shows the message box and
  // asks the window to close. Returns whether the load succeeded.
  bool loadDirectory(const std::string& path);
  // The same without the failure handling (for exports and tests).
  bool scanAndBuild(const std::string& path);
  void showNodeInfo(TreeNode* node);
  void pickUnderMouse();
  void updateView(float elapsedSeconds);
  void updateProjection(float elapsedSeconds);

  // The chosen-folder path of the load command: reset, init, loadDirectory.
  // Also used for a DIR given on the command line.
  void openDirectory(const std::string& path);

  // Commands of the panel.
  void loadDirectoryCommand();
  void twoDView();
  void setOrtho(bool checked);
  void setFog(bool checked);

  ScanOptions scanOptions;           // what every load leaves out
  TreeNode* treeRoot = nullptr;      // the loaded tree (null: none), an object of the scene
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
  // The steps of updateView.
  void turnWithLeftDrag();
  void zoomWithRightDrag(float elapsedSeconds);
  void centreOnSelection();
  void approachTargets(float elapsedSeconds);
  void placeEye();
};

}  // namespace arbolux
