#pragma once
// The program's switches: parsed once, before anything else, into options().
#include <optional>
#include <string>
#include <utility>

#include "platform/window/framework.h"
#include "tree/scan_options.h"

namespace arbolux {

struct Options {
  bool log = false;
  std::optional<bool> windowed;   // --windowed / --fullscreen
  std::optional<int> width, height;
  std::optional<int> frames;      // quit after N frames, virtual clock
  std::optional<int> loadFrames;  // quit at the K-th frame drawn while DIR's load runs
  std::string snapshot;           // PNG of the last frame
  std::string exportFile;         // --export FILE ("-" for stdout)
  std::string exportDirectory;    // --export's DIR
  std::string exportScanFile;     // --export-scan FILE ("-" for stdout)
  std::string exportScanDirectory;  // --export-scan's DIR
  ScanOptions scan;               // --one-file-system, --exclude PATTERN (repeatable)
  std::optional<std::pair<int, int>> mouse;    // pointer position for every frame
  std::optional<std::pair<int, int>> mouseTo;  // with mouse: the pointer moves here over the frames
  bool stats = false;                          // frame times and counts on stdout at the end
  bool view2d = false, ortho = false, fog = false;
  std::optional<double> turnDegrees;  // --turn DEG: the view's yaw turns by DEG every frame
  bool fullDetail = false;            // --full-detail: every frame drawn in full, nothing kept
  std::optional<std::string> enter;  // go into this folder of the loaded tree after the load
  bool fit = false;                  // press Home after the load
  std::optional<std::string> select;  // choose this file or folder (below the shown root)
  std::optional<std::string> search;  // search the names for this text after the load
  bool colourByType = false;          // check "Colour by type" (also for --export)
  std::string directory;          // DIR to load on the first frame
};

enum class ParseResult { Run, Exit0, Usage };
// Parses argv into options(); prints help, version or "what is wrong" plus usage.
const char* versionText();  // "0.1.0"

ParseResult parseCommandLine(int argc, char** argv);
const Options& options();
Options& mutableOptions();  // for tests
std::string usageText();

// What the main loop needs of the switches: a snapshot run is offscreen.
RunConfig runConfigOf(const Options& options);
// A run that ends by itself: --snapshot, --export, --export-scan, --frames or
// --load-frames.
bool scriptedRun(const Options& options);

}  // namespace arbolux
