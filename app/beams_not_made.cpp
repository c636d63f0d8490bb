#include "app/beams_not_made.h"

#include <cstdlib>
#include <memory>

#include "base/escape.h"
#include "nodes/node_texts.h"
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

namespace {

// The lines of beamsNotMadeText; pathOf(k, loaded) is the full path of the
// k-th impossible beam listed, loaded the loaded folder's.
template <class PathOf>
std::string notMadeText(size_t outOfMemory, size_t impossible, size_t listed, PathOf pathOf,
                        const std::string& source) {
  std::string text;
  if (outOfMemory > 0)
    text += "arbolux: out of memory while loading " + escapeControls(source) + "\n";
  if (impossible == 0) return text;
  const std::string loaded = loadedFolderPath(source);
  for (size_t k = 0; k < listed; ++k)
    text += "arbolux: could not make the beam of " + escapeControls(pathOf(k, loaded)) + "\n";
  if (impossible > listed)
    text += "arbolux: nor the beams of " + std::to_string(impossible - listed) + " more nodes\n";
  return text;
}

}  // namespace

std::string beamsNotMadeText(const BeamsNotMade& notMade, const TreeNode& treeRoot,
                             const std::string& source) {
  return notMadeText(
      notMade.outOfMemory, notMade.impossible, notMade.listed(),
      [&](size_t k, const std::string& loaded) {
        return nodeFullPath(*notMade.firstImpossible[k], &treeRoot, loaded);
      },
      source);
}

std::string beamsNotMadeText(const ImpossibleBeams& impossible, const FileTree& tree,
                             const std::string& source) {
  return notMadeText(
      0, impossible.count, impossible.first.size(),
      [&](size_t k, const std::string& loaded) {
        return nodeFullPath(tree, impossible.first[k], 0, loaded);
      },
      source);
}

}  // namespace arbolux
