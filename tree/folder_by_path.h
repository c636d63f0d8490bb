#pragma once
// Finding a folder by its path below a folder of a loaded tree: names
// separated by '/', empty names and "." skipped (so "" and "." are the
// folder itself); at each step the first sub-folder of that name.
#include <string_view>

#include "tree/file_tree.h"

namespace arbolux {

// The walk, over any tree: subFolderNamed(folder, name) gives the first
// sub-folder of folder of that name, or none.
template <class Ref, class SubFolderNamed>
Ref folderByPath(Ref folder, std::string_view path, Ref none, SubFolderNamed subFolderNamed) {
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    folder = subFolderNamed(folder, name);
    if (folder == none) return none;
  }
  return folder;
}

// The folder at path below folder in the file tree; kNone when none has it.
FileTree::Index findFolder(const FileTree& tree, FileTree::Index folder, std::string_view path);

}  // namespace arbolux
