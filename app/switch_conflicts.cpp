/*
 * Looks for a contradiction among the parsed switches and returns it as a message, or nothing when
 * they fit together. switchConflict tests the exports first, through exportConflict, which turns
 * down a second directory and whatever windowSwitches lists; the later tests cover the remaining
 * combinations. The first conflict found is the one reported, so the order of the tests decides
 * the message.
 */
#include "app/switch_conflicts.h"

#include <utility>
#include <vector>

#include "app/command_line.h"

namespace arbolux {

namespace {

// The switches given that act on a window or on the scene's first frame.
std::vector<std::string> windowSwitches(const Options& o) {
  // The order matters: exportConflict names the first entry that was given, so --fog together with
  // --width reports --width. --enter and --colour-by-type are left out because --export accepts
  // them; switchConflict refuses them for --export-scan itself. An unset windowed equals neither
  // true nor false, so neither of its two switches is listed then.
  std::vector<std::pair<bool, const char*>> given = {
      {!o.snapshot.empty(), "--snapshot"},
      {o.frames.has_value(), "--frames"},
      {o.loadFrames.has_value(), "--load-frames"},
      {o.windowed == true, "--windowed"},
      {o.windowed == false, "--fullscreen"},
      {o.width.has_value(), "--width"},
      {o.height.has_value(), "--height"},
      {o.mouse.has_value(), "--mouse"},
      {o.view2d, "--view"},
      {o.ortho, "--ortho"},
      {o.fog, "--fog"},
      {o.stats, "--stats"},
      {o.turnDegrees.has_value(), "--turn"},
      {o.fullDetail, "--full-detail"},
      {o.fit, "--fit"},
      {o.select.has_value(), "--select"},
      {o.search.has_value(), "--search"},
  };
  std::vector<std::string> names;
  for (const auto& [isGiven, name] : given)
    if (isGiven) names.push_back(name);
  return names;
}

// An export opens no window and loads only its own directory.
std::optional<std::string> exportConflict(const Options& o, const char* name,
                                          const std::string& file, const std::string& dir) {
  if (!o.directory.empty()) {
    return std::string(name) + " " + file + " " + dir + " cannot go with a second directory '" +
           o.directory + "'";
  }
  const std::vector<std::string> others = windowSwitches(o);
  if (!others.empty()) return std::string(name) + " cannot go with " + others.front();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> switchConflict(const Options& o) {
  if (!o.exportFile.empty() && !o.exportScanFile.empty())
    return std::string("--export cannot go with --export-scan");
  if (!o.exportFile.empty()) {
    if (auto conflict = exportConflict(o, "--export", o.exportFile, o.exportDirectory))
      return conflict;
  }
  if (!o.exportScanFile.empty()) {
    if (auto conflict = exportConflict(o, "--export-scan", o.exportScanFile, o.exportScanDirectory))
      return conflict;
    if (o.enter) return std::string("--export-scan writes the whole scan: it cannot go with --enter");
  }
  // An export combined with --load-frames, --select or --search has already returned above, so
  // these directory tests decide only for runs that export nothing.
  if (o.loadFrames && o.directory.empty()) return std::string("--load-frames needs a DIR to load");
  if (o.enter && o.directory.empty() && o.exportFile.empty())
    return std::string("--enter needs a DIR to load (or --export FILE DIR)");
  if (o.select && o.directory.empty()) return std::string("--select needs a DIR to load");
  if (o.search && o.directory.empty()) return std::string("--search needs a DIR to load");
  if (o.colourByType && !o.exportScanFile.empty())
    return std::string("--export-scan writes no colours: it cannot go with --colour-by-type");
  if (!o.snapshot.empty() && o.windowed == false) {
    return "--snapshot renders offscreen: it cannot go with --fullscreen";
  }
  return std::nullopt;
}

}  // namespace arbolux
