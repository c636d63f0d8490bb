#pragma once
// The export's output: the tree's JSON written whole to FILE or not at all
// (see OutputFile); "-" is standard output, written directly.
#include <string>

namespace arbolux {

class TreeNode;

// 0, or 1 after saying on stderr why FILE could not be written.
int writeExportFile(const std::string& file, const TreeNode& root);

}  // namespace arbolux
