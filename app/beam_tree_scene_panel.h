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
};

}  // namespace arbolux
