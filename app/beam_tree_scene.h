#pragma once
// The beam-tree scene: shows a directory as a beam tree under an orbiting
// view with a perspective and an orthographic projection, picks the beam
// under the mouse every frame and draws the control panel over it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/folder_navigation.h"
#include "app/help_overlay.h"
#include "app/load_failure_box.h"
#include "app/name_search.h"
#include "app/orbit_view.h"
#include "beamtree/beam_list_drawer.h"
#include "beamtree/beam_looks.h"
#include "beamtree/beam_tree_object.h"
#include "beamtree/pick_key.h"
#include "engine/scene.h"
#include "load/load_thread.h"
#include "tree/scan_options.h"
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
  // The details text, Back, Rescan and the trail, and every hotkey's tooltip.
  void createNavigationControls();
  // Lays the panel out for layoutSize() and remembers that size.
  void layoutControls();
  // The size the panel follows: the real back buffer when there is a window,
  // else the application's size.
  SurfaceDesc layoutSize() const;
  // True when layoutSize() differs from the size of the last layout (a resize).
  bool layoutSizeChanged() const;

  // Loads path with the load job on a thread of its own and returns at once.
  // Until followLoad is done with it, the frames show its progress in the
  // panel, with "Cancel" in place of "Load Directory...".
  void startLoad(const std::string& path);
  // Called before every frame is drawn. While the load runs, its progress goes
  // into the panel; once it has ended, the scene takes its tree at once (the
  // job made all it draws and picks); a failed load logs, drops what the
  // scan made and shows the failure box (the program goes on, with the empty
  // scene). Returns the result on the frame the load is done with, none on
  // every other.
  LoadResult followLoad();
  // From startLoad until followLoad is done with the load or it is cancelled.
  bool loadRunning() const { return loading_; }
  // How many loads were started, the one under way included.
  uint64_t loadsStarted() const { return loadsStarted_; }
  // Escape or "Cancel": the load stops at once, and the empty scene is left
  // with its prompt. Nothing when no load runs.
  void cancelLoad();
  // Cancels the load under way and waits for its thread. Before the process
  // ends: the load uses objects of the process that go with its end.
  void stopLoad();
  // Cancels the load under way without waiting for it: only right before the
  // process ends at once.
  void abandonLoad() { load_.abandon(); }
  // Follows the load under way to its end without frames (tests, benchmarks);
  // its result.
  LoadResult waitForLoad();
  // startLoad, then waitForLoad: whether the load succeeded.
  bool loadDirectory(const std::string& path);
  // How the loads that follow read a folder (tests replace the scan). Waits
  // first for the thread of the load before, which may still run the scan
  // replaced (a cancelled load's does until it sees the cancel).
  void setLoadScan(LoadJob::ScanFunction scan);
  // Takes the finished tree of a load (made in full by the job: nothing here
  // grows with it): the beam-tree object shows its root, and the view gets
  // the settings of a fresh tree.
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
  void showNodeInfo(FileTree::Index entry);
  // Picks through the pick index; a frame whose pointer, viewport, view,
  // projection, eye and beams are those of the last pick keeps its result
  // (marked picked again, its texts already shown).
  void pickUnderMouse();
  void updateView(float elapsedSeconds);
  // Moves the shown projection toward the chosen one; once within 1e-6 of it
  // (relative) it is the chosen one.
  // The orthographic view's size (at least its smallest), its projection
  // made again and chosen.
  void setOrthoSize(float size);
  // Moves the shown projection toward the chosen one.
  void updateProjection(float elapsedSeconds);
  // The view glide and the projection blend have come to rest: a step toward
  // their targets changed nothing.
  bool viewAtRest() const;

  // The chosen-folder path of the load command: reset, init, startLoad.
  // Also used for a DIR given on the command line.
  void openDirectory(const std::string& path);

  // Going into folders and back, fitting, zooming, help and rescan
  // (beam_tree_scene_navigation.cpp, beam_tree_scene_trail.cpp).
  // Whether a tree is loaded; its root is entry 0 of files().
  bool hasTree() const { return tree_ != nullptr; }
  // The loaded tree's arrays (empty without a tree).
  const FileTree& files() const;
  // The root shown: the loaded root or a folder below it, laid out and built
  // as if it had been loaded; only it and what lies below it are drawn and
  // picked. kNone without a tree.
  FileTree::Index shownRoot() const { return tree_ ? navigation_.shownRoot() : FileTree::kNone; }
  // The beams of the root shown (null without a tree).
  const ShownBeams* shownBeams() const { return tree_ ? &tree_->beams : nullptr; }
  FolderNavigation& navigation() { return navigation_; }
  // Shows folder as the root (a double-click on its beam); false when it is
  // shown already or is no folder of the tree.
  bool enterFolder(FileTree::Index folder);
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
  // Escape: closes the innermost of the help, a running load, the search and
  // the selection (app/escape_order.h).
  bool escapeInnermost();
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
  // The details block of the entry under the mouse (beside its texts).
  std::string detailsText(FileTree::Index entry) const;
  // The entry's full path below the loaded folder.
  std::string fullPathOf(FileTree::Index entry) const;
  // A tree came or went: the navigation starts at its root, the trail, the
  // panel's buttons and the window title follow.
  void treeReplaced();
  // The tree is gone (reset): no navigation, no loaded path.
  void forgetTree();
  // Says on stderr which beams of the tree shown could not be made, if any.
  void tellBeamsNotMade() const;
  // The trail, Back and Rescan laid out for the shown root.
  void layoutNavigation();
  // The panel events of Back, Rescan and the trail; false for other controls.
  bool onNavigationEvent(int id);

  // The largest items below the shown root, listed in the panel, and the
  // node chosen (beam_tree_scene_largest.cpp, beam_tree_scene_selection.cpp).
  // The lists are made when the shown root or the tree changes.
  const LargestEntries& largest() const { return largest_; }
  // The list shown: the folders' (true) or the files'.
  void showLargestFolders(bool folders);
  bool largestFoldersShown() const { return largestFolders_; }
  // Both lists, a line an entry, as the snapshot prints them.
  std::string largestText() const;
  // The node chosen from a list, by --select or by a search step: its box
  // stays, thick and magenta, until another is chosen or Escape.
  FileTree::Index selection() const { return selection_; }
  // Chooses entry (one of the shown tree; kNone: none) and glides the view
  // to it, as Space does.
  void select(FileTree::Index entry);
  // The file or folder at path below the shown root, as select; false when
  // there is none.
  bool selectPath(const std::string& path);
  // The node whose entry in a list is under the pointer (its beam lit up).
  FileTree::Index highlighted() const { return highlighted_; }
  // The entry the panel's texts tell of: the row under the pointer, else
  // the beam under it, else the selection.
  FileTree::Index infoNode() const {
    return highlighted_ != FileTree::kNone  ? highlighted_
           : selectedNode != FileTree::kNone ? selectedNode
                                             : selection_;
  }
  // "Colour by type" (key T): the files in their kind's colours, a legend
  // with each kind's share of the shown root's bytes (beam_tree_scene_kinds.cpp).
  void setColourByType(bool on);
  bool colourByType() const { return colourByType_; }
  // The legend as the snapshot prints it; empty while unchecked.
  std::string legendText() const;
  // The search of names (beam_tree_scene_search.cpp). Ctrl+F or / opens the
  // field; while it holds a text, the beams whose names hold it (without
  // regard to case) are brightened and the others faded, and the line below
  // tells "N matches, SIZE". Enter and Shift+Enter step through the matches.
  void openSearch();
  bool searchOpen() const { return searchOpen_; }
  const std::string& searchText() const { return searchText_; }
  void setSearchText(const std::string& text);
  const NameSearch& nameSearch() const { return search_; }
  // Chooses the next match (back: the one before) and glides to it.
  void stepSearch(bool back);
  // Escape: the field closed, its text and the matches gone.
  void closeSearch();
  // "Search: TEXT — N matches, SIZE"; empty while the field is closed.
  std::string searchLine() const;
  // Ctrl+F and / open the field; while it is open it takes the keys that
  // type, Enter, Shift+Enter and Backspace, and typed text, before the
  // panel and the view. True when taken.
  bool searchMessage(const Message& message);
  // The actions (beam_tree_scene_actions.cpp), on the node chosen, else the
  // one the panel tells of. Nothing deletes or moves anything.
  FileTree::Index actionNode() const {
    return selection_ != FileTree::kNone ? selection_ : infoNode();
  }
  // "Open folder" (key O): the folder of a file, or the folder itself, in
  // the file manager through xdg-open; the panel says when it is missing.
  void openFolder();
  // "Copy path" (Ctrl+C): the node's full path to the clipboard.
  void copyPath();
  // What the last action did, as the panel shows it.
  const std::string& actionStatus() const { return actionStatus_; }
  // Ctrl+C, whatever else is open; true when taken.
  bool actionMessage(const Message& message);
  // What an entry's beam looks like now, and setting it on every beam of the
  // shown tree, which ends in beamColoursChanged.
  BeamLook beamLookOf(FileTree::Index entry) const;
  // The material of the entry's beam in a look.
  Material lookMaterial(FileTree::Index entry, const BeamLook& look) const;
  // Where the entry lies in the world as the root shown places it (the
  // origin of its frame); false when it is not below the root shown.
  bool entryPosition(FileTree::Index entry, Vector4* position) const;
  void recolourBeams();
  // The beams of the entry under the pointer, lit over the picture.
  void lightHighlighted();
  // Every change of what the beams look like comes here, after the looks
  // were set: the looks are uploaded and the beams drawn again.
  void beamColoursChanged() {
    beamDrawer_.looksChanged();
    contentChanged();
  }

  // Commands of the panel.
  void loadDirectoryCommand();
  void twoDView();
  void setOrtho(bool checked);
  void setFog(bool checked);

  ScanOptions scanOptions;  // what every load leaves out
  // Of the last load or change of the root shown: the cylinders that could
  // not be made (said on stderr when there are any).
  ImpossibleBeams beamsNotMade;
  // The entry whose beam was under the mouse in the last frame (kNone: none).
  FileTree::Index selectedNode = FileTree::kNone;
  Dialog* controlPanel = nullptr;    // not owned

  OrbitView view;
  // Radians of yaw the view turns by every frame (as a left drag would), 0: none.
  float turnPerFrame = 0.0f;
  // What the view and the shown projection came to rest toward (see viewAtRest).
  struct Settled {
    bool view = false, projection = false;
    float distance = 0.0f, yaw = 0.0f, pitch = 0.0f;
    Vector4 lookAt;
    Matrix4 projectionTarget;
  };
  Settled settled_;
  bool viewSettled() const;
  bool projectionSettled() const;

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

 private:
  // The job has ended: its tree taken, or the failure path.
  LoadResult endLoad();
  void takeTreeNow(LoadedTree tree);  // takeTree without its timing
  // The panel while a load runs: the progress texts, "Cancel" shown.
  void showLoadProgress();
  // The panel of no load: "Load Directory..." back, the prompt unless a tree shows.
  void showLoadEnded();
  // The frame of a load under way: the background and the panel only.
  void renderLoadFrame(float elapsedSeconds);

  LoadThread load_;
  bool loading_ = false;
  uint64_t loadsStarted_ = 0;
  std::string loadPath_;
  std::chrono::steady_clock::time_point loadBegan_;
  // The tree shown (null: none), and the one scene object that draws it.
  std::unique_ptr<LoadedTree> tree_;
  std::shared_ptr<BeamTreeObject> beamObject_;
  // The tree leaves the scene: let go on a thread of its own.
  void dropTree();
  // The beams of the root shown were made anew: the object and the drawer show them.
  void showBeams();

  struct KeptPick {
    PickKey key;
    FileTree::Index result = FileTree::kNone;
    Dialog* panel = nullptr;  // that shows the result's texts
    bool valid = false;
  };
  bool keptPickHolds(const PickKey& key) const;
  void pickNodeUnderMouse();  // pickUnderMouse without its timing
  // The beam-tree object picked, framing selectedNode's beam (none: not picked).
  void markPickedEntry();

  // Goes up with every set of beams shown (a load, a navigation).
  uint64_t beamsShown_ = 0;
  // Draws the tree's beams from retained instances (the scene's listDrawer).
  BeamListDrawer beamDrawer_;
  BeamList noBeams_;  // drawn while there is no tree
  KeptPick keptPick_;

  std::optional<LoadFailure> loadFailure_;
  LoadFailureBox failureBox_;

  FolderNavigation navigation_;
  std::vector<FileTree::Index> trailShown_;  // the folder of each trail button
  HelpOverlay help_;
  std::string loadSource_, loadedPath_;
  std::string enterAfterLoad_;  // a rescanned scan file: the folder shown before
  bool loadCancelled_ = false;  // the last load was cancelled
  // After a navigation: the new root's view and texts.
  void shownRootChanged();

  LargestEntries largest_;
  bool largestFolders_ = false;
  bool colourByType_ = false;
  std::string actionStatus_;
  void createActionControls();
  void layoutActions();
  void showActionStatus(const std::string& status);
  NameSearch search_;
  bool searchOpen_ = false;
  std::string searchText_;
  bool searchShown() const { return searchOpen_ && !searchText_.empty(); }
  void createSearchControls();
  void layoutSearch();
  void showSearchLine();
  // Of the shown root, in tenths of a per cent; empty until the legend shows.
  std::vector<int> kindShares_;
  void createKindControls();
  void layoutKinds();
  void showLegend();
  FileTree::Index selection_ = FileTree::kNone;
  FileTree::Index highlighted_ = FileTree::kNone;
  // The marked box was made for this selection of these beams.
  FileTree::Index markedFor_ = FileTree::kNone;
  uint64_t markedBeams_ = 0;
  // Every material of the shown tree is the one of its build.
  bool coloursPlain_ = true;
  void createLargestControls();
  void layoutLargest();
  // The lists made again for the shown root (none without a tree).
  void refreshLargest();
  void showLargestRows();
  bool onLargestEvent(int id);
  FileTree::Index rowNode(int id) const;
  // The entry under the pointer lights its beam up (nothing when it stays).
  void followHoveredEntry();
  // The box around the selection, made again when the selection or the
  // placement changed.
  void updateMarkedBox();
  // The shown tree is new (a load, a navigation): its lists, its looks.
  void shownTreeRenewed();

  // The steps of updateView.
  void turnWithLeftDrag(bool left, int x, int y);
  void zoomWithRightDrag(bool right, int y, float elapsedSeconds);
  void centreOnSelection(bool pressed);
  void approachTargets(float elapsedSeconds);
  void placeEye();
};

}  // namespace arbolux
