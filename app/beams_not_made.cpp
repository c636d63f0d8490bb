/*
 * Turns the beams that could not be made into lines of text, naming each listed node by its path
 * under the folder the loaded tree came from.
 */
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
  // With a null buffer realpath allocates the result by malloc, so free must release it.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

std::string loadedFolderPath(const std::string& source) {
  if (!isScanFile(source)) return realPath(source);
  const std::string recorded = scanFileTopPath(source);
  // Resolved before its parent is taken, so a bare relative file name still yields a full folder.
  return recorded.empty() ? FolderChooserState::parentOf(realPath(source)) : recorded;
}

std::string beamsNotMadeText(const ImpossibleBeams& impossible, const FileTree& tree,
                             const std::string& source) {
  std::string text;
  if (impossible.count == 0) return text;
  const std::string loaded = loadedFolderPath(source);
  for (const FileTree::Index entry : impossible.first)
    text += "arbolux: could not make the beam of " +
            escapeControls(nodeFullPath(tree, entry, 0, loaded)) + "\n";
  const size_t listed = impossible.first.size();
  // count can exceed the entries kept in first: 12 with 10 listed adds "2 more nodes".
  if (impossible.count > listed)
    text += "arbolux: nor the beams of " + std::to_string(impossible.count - listed) +
            " more nodes\n";
  return text;
}

}  // namespace arbolux
