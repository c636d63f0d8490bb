#pragma once
// Finding a folder by its path below a folder of a loaded tree: names
// separated by '/', empty names and "." skipped (so "" and "." are the
// folder itself); at each step the first sub-folder of that name.
#include <string_view>

#include "tree/file_tree.h"

namespace arbolux {

// The folder at path below folder in the file tree; kNone when none has it.
FileTree::Index findFolder(const FileTree& tree, FileTree::Index folder, std::string_view path);

}  // namespace arbolux
