#include "tree/folder_by_path.h"

namespace arbolux {

FileTree::Index findFolder(const FileTree& tree, FileTree::Index folder, std::string_view path) {
  return folderByPath(folder, path, FileTree::kNone,
                      [&tree](FileTree::Index f, std::string_view name) {
                        for (FileTree::Index c = tree.firstSubFolder(f); c < tree.end(f);
                             c = tree.end(c))
                          if (tree.name(c) == name) return c;
                        return FileTree::kNone;
                      });
}

}  // namespace arbolux
