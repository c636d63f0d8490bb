#include "app/switch_conflicts.h"

#include <utility>
#include <vector>

#include "app/command_line.h"

namespace arbolux {

namespace {

// The switches given that act on a window or on the scene's first frame.
std::vector<std::string> windowSwitches(const Options& o) {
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
  };
  std::vector<std::string> names;
  for (const auto& [isGiven, name] : given)
    if (isGiven) names.push_back(name);
  return names;
}

}  // namespace

std::optional<std::string> switchConflict(const Options& o) {
  if (!o.exportFile.empty()) {
    // An export opens no window and loads only its own directory.
    if (!o.directory.empty()) {
      return "--export " + o.exportFile + " " + o.exportDirectory +
             " cannot go with a second directory '" + o.directory + "'";
    }
    const std::vector<std::string> others = windowSwitches(o);
    if (!others.empty()) return "--export cannot go with " + others.front();
  }
  if (o.loadFrames && o.directory.empty()) return std::string("--load-frames needs a DIR to load");
  if (!o.snapshot.empty() && o.windowed == false) {
    return "--snapshot renders offscreen: it cannot go with --fullscreen";
  }
  return std::nullopt;
}

}  // namespace arbolux
