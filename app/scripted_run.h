#pragma once
// The scripted switches of a run: DIR, --enter, --view 2d, --ortho, --fog and
// --fit act on the first frame; with --snapshot the panel texts of the last
// frame are printed.
namespace arbolux {

class RevivavoDcene;
class SceneHost;

// Called by the application at the start of its first frame, before the scenes render.
void runFirstFrameScript(RevivavoDcene& scene, SceneHost& application);
// Called once after the snapshot PNG was written: prints the two panel texts
// to stdout, then the details block when a node is picked, and the failure
// box's texts when it is shown, control characters in names escaped. False
// when stdout failed.
bool printSnapshotTexts(RevivavoDcene& scene);

}  // namespace arbolux
