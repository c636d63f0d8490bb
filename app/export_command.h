#pragma once
// arbolux --export FILE DIR: loads DIR with the load job (scan, layout and
// beams, in the file tree of arrays, without a scene, a window or a device)
// and writes the whole tree as
// JSON to FILE ("-": standard output). The format is described in the
// README's "Export format" section.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "tree/scan_options.h"

namespace arbolux {

class FileTree;

// 0 on success; 1 when the load fails (the failed-load text goes to stderr)
// or FILE cannot be written. With enter (a folder's path below DIR) the
// tree exported is that folder's, shown as its root as going into it shows
// it (1 when DIR holds no such folder).
// With colourByType the files' colours are those of their kinds, as
// "Colour by type" shows them.
int exportTree(const std::string& file, const std::string& dir, const ScanOptions& scan = {},
               const std::optional<std::string>& enter = std::nullopt, bool colourByType = false);

// arbolux --export-scan FILE DIR: scans DIR (or reads it, a scan file) and
// writes the scan as a scan file (tree/scan_file_writer.h) to FILE ("-":
// standard output). 0 on success; 1 when the scan fails (the failed-load
// text goes to stderr, and FILE is removed) or FILE cannot be written.
int exportScan(const std::string& file, const std::string& dir, const ScanOptions& scan = {});

// Writes {"format":"arbolux-tree","version":1,"root":...} for the file tree
// below root, laid out and its beams built (beamtree/file_tree_beams.h) with
// root as the root. With colourByType every beam is in that look.
void writeTreeJson(std::ostream& out, const FileTree& tree, uint32_t root = 0,
                   bool colourByType = false);

}  // namespace arbolux
