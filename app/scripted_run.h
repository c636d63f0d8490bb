#pragma once
// The scripted switches of a run: DIR starts loading on the first frame;
// --enter, --view 2d, --ortho, --fog and --fit act on the first frame after
// its load (or on the first frame, without DIR); with --snapshot the panel
// texts of the last frame are printed.
#include "load/load_job.h"

namespace arbolux {

class RevivavoDcene;
struct Options;
class SceneHost;

// Called by the application at the start of its first frame, before the
// scenes render. True when DIR is loading: runAfterLoadScript follows.
bool runFirstFrameScript(RevivavoDcene& scene, SceneHost& application);
// Called on the frame DIR's load is done with (its result), before the scenes
// render.
void runAfterLoadScript(RevivavoDcene& scene, LoadResult result);
// Called once after the snapshot PNG was written: prints the two panel texts
// to stdout, then the details block when a node is picked (or chosen), the
// lists of the largest items, and the failure box's texts when it is shown,
// control characters in names escaped. False when stdout failed.
bool printSnapshotTexts(RevivavoDcene& scene);

// --full-detail (every frame in full: nothing kept, no level of detail) and
// --turn DEG (the view's yaw turns by DEG every frame).
void applyDrawingSwitches(const Options& options, RevivavoDcene& scene);

}  // namespace arbolux
