#pragma once
// The folders of the file tree of arrays that a build of top's subtree
// builds (the folders with kilobytes: none below a folder without has any),
// in build order, each with its direction, top built as the root.
#include <vector>

#include "beamtree/layout.h"
#include "tree/file_tree.h"

namespace arbolux {

// Calls built(folder, alongX, below) for each, below false for top alone.
// A folder's files are built with it: the walk never stops at one.
template <class Built>
void forEachBuiltFolder(const FileTree& t, FileTree::Index top, Built built) {
  // The folders whose entries are being built, each with its direction.
  struct Open {
    FileTree::Index end;
    bool alongX;
  };
  std::vector<Open> open;
  for (FileTree::Index i = top; i < t.end(top);) {
    while (!open.empty() && i >= open.back().end) open.pop_back();
    const bool alongX = open.empty() ? kTreeRootAlongX : !open.back().alongX;
    if (t.kilobytes(i) <= 0) {  // nor has any folder below it
      i = t.end(i);
      continue;
    }
    built(i, alongX, !open.empty());
    open.push_back({t.end(i), alongX});
    i = t.firstSubFolder(i);
  }
}

}  // namespace arbolux
