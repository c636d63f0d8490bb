#pragma once
// The ids of the beam-tree scene's panel controls, in the order they are made.
namespace arbolux {

enum PanelControlId : int {
  kLoadDirectoryButton = 0,
  kTwoDViewButton = 1,
  kExitButton = 2,
  kHeaderText = 3,  // the first line about the node under the mouse
  kBodyText = 4,    // its size and folder
  kOrthoBox = 5,
  kFogBox = 6,
  kCancelButton = 7,  // shown instead of "Load Directory..." while a load runs
  kDetailsText = 8,  // the details of the node under the mouse
  kBackButton = 9,
  kRescanButton = 10,
  kTrailFirst = 11,  // the trail of folders from the loaded one to the one shown
};
inline constexpr int kTrailSlots = 8;
// The colour of the panel's notes over the view (the search line, the
// actions' line, a check box's label there): dark blue, which reads on the
// sky and on the beams and is not the white of the picked box.
inline constexpr uint32_t kNoteColour = 0xFF1C2E5A;
// The captions of the lists' rows and of the buttons beside them: light
// yellow on their plates, not the white of the picked box either.
inline constexpr uint32_t kListTextColour = 0xFFFFF0A0;

// The lists of the largest items below the shown root: two tabs, one list
// of rows shown at a time.
inline constexpr int kLargestRows = 25;
enum LargestControlId : int {
  kLargestFilesTab = kTrailFirst + kTrailSlots,
  kLargestFoldersTab,
  kLargestFirst,  // kLargestRows rows
  kLargestEnd = kLargestFirst + kLargestRows,
  // "Colour by type" and its legend, a row a kind of file.
  kColourByTypeBox = kLargestEnd,
  kLegendFirst,
  kSearchLine = kLegendFirst + 8,  // one legend row a kind of file
  kOpenFolderButton,
  kCopyPathButton,
  kActionText,  // what the last action did
};

}  // namespace arbolux
