#include "app/beams_not_made.h"

#include <cstdlib>
#include <memory>

#include "base/escape.h"
#include "tree/node_details.h"
#include "tree/scan_file_reader.h"
#include "tree/scan_file_top.h"
#include "ui/folder_chooser_state.h"

namespace arbolux {

namespace {

std::string realPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

std::string loadedFolderPath(const std::string& source) {
  if (!isScanFile(source)) return realPath(source);
  const std::string recorded = scanFileTopPath(source);
  return recorded.empty() ? FolderChooserState::parentOf(realPath(source)) : recorded;
}

std::string beamsNotMadeText(const BeamsNotMade& notMade, const TreeNode& treeRoot,
                             const std::string& source) {
  std::string text;
  if (notMade.outOfMemory > 0)
    text += "arbolux: out of memory while loading " + escapeControls(source) + "\n";
  if (notMade.impossible == 0) return text;
  const std::string loaded = loadedFolderPath(source);
  for (size_t i = 0; i < notMade.listed(); ++i) {
    const std::string path = nodeFullPath(*notMade.firstImpossible[i], &treeRoot, loaded);
    text += "arbolux: could not make the beam of " + escapeControls(path) + "\n";
  }
  if (notMade.impossible > notMade.listed())
    text += "arbolux: nor the beams of " + std::to_string(notMade.impossible - notMade.listed()) +
            " more nodes\n";
  return text;
}

}  // namespace arbolux
