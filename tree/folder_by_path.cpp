/*
 * Resolves a path one name at a time, each step searching only the direct sub-folders of the
 * folder reached so far.
 */
#include "tree/folder_by_path.h"

namespace arbolux {

namespace {

// The first sub-folder of folder of that name, or kNone.
FileTree::Index subFolderNamed(const FileTree& tree, FileTree::Index folder,
                               std::string_view name) {
  // Starts past the files, so a file of that name never matches; tree.end(c) jumps over all that
  // lies below c.
  for (FileTree::Index c = tree.firstSubFolder(folder); c < tree.end(folder); c = tree.end(c))
    if (tree.name(c) == name) return c;
  return FileTree::kNone;
}

}  // namespace

FileTree::Index findFolder(const FileTree& tree, FileTree::Index folder, std::string_view path) {
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // "a//b/." thus finds the same folder as "a/b"; ".." gets no special treatment.
    if (name.empty() || name == ".") continue;
    folder = subFolderNamed(tree, folder, name);
    if (folder == FileTree::kNone) return FileTree::kNone;
  }
  return folder;
}

}  // namespace arbolux
