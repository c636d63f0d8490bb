#pragma once
// The panel's two texts while a load runs: the header names the folder being
// loaded; the body says what has been read, the step under way (the folder
// being read, the sums, the layout, the beams built, the beams placed in the
// view) and the seconds since the load began. Numbers are plain digits.
#include <cstdint>
#include <string>

#include "load/load_job.h"
#include "tree/node_info.h"

namespace arbolux {

struct LoadShown {
  std::string path;       // as chosen, the system's bytes
  LoadProgress progress;  // of the job
  double seconds = 0.0;   // since the load began
  // Once the job has ended: the entries taken into the scene so far, of all.
  int64_t placed = 0, toPlace = 0;
};

// Byte strings with the names and the path as they are, as the node texts are.
NodeInfoTexts loadProgressTexts(const LoadShown& load);

}  // namespace arbolux
