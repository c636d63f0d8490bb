#pragma once
// The file tree of arrays as the readers of a tree see it (the info texts,
// the details, the largest items, the bytes by kind, the name search, and
// with its rectangles the layout): each walks the tree through this handle,
// by entries and cursors over a folder's children.
//
// A handle has: a Ref naming an entry, none for no entry, and a Cursor over a
// folder's children (its files first, then its sub-folders);
//   bool isFile(Ref); bool unreadable(Ref); bool executable(Ref);
//   std::string_view name(Ref); int64_t kilobytes(Ref); int64_t leafKilobytes(Ref);
//   int64_t bytes(Ref); int64_t diskBytes(Ref); int64_t filesBelow(Ref);
//   int64_t foldersBelow(Ref); int64_t fileCount(Ref); Ref parent(Ref) (none
//   above the top);
//   Cursor children(Ref); bool more(const Cursor&); Ref take(Cursor&).
#include <cstdint>
#include <string_view>

#include "tree/file_tree.h"

namespace arbolux {

struct FileTreeHandle {
  using Ref = FileTree::Index;
  static constexpr Ref none = FileTree::kNone;
  // A folder's children: its files i+1 .. i+fileCount, then its sub-folders,
  // each up to its end.
  struct Cursor {
    Ref next, end;
  };

  const FileTree& tree;

  bool isFile(Ref i) const { return tree.isFile(i); }
  bool unreadable(Ref i) const { return tree.unreadable(i); }
  bool executable(Ref i) const { return tree.executable(i); }
  std::string_view name(Ref i) const { return tree.name(i); }
  int64_t kilobytes(Ref i) const { return tree.kilobytes(i); }
  int64_t leafKilobytes(Ref i) const { return tree.leafKilobytes(i); }
  int64_t bytes(Ref i) const { return tree.bytes(i); }
  int64_t diskBytes(Ref i) const { return tree.diskBytes(i); }
  int64_t filesBelow(Ref i) const { return tree.filesBelow(i); }
  int64_t foldersBelow(Ref i) const { return tree.foldersBelow(i); }
  int64_t fileCount(Ref i) const { return tree.fileCount(i); }
  Ref parent(Ref i) const { return tree.parent(i); }
  Cursor children(Ref i) const { return {i + 1, tree.end(i)}; }
  bool more(const Cursor& c) const { return c.next < c.end; }
  Ref take(Cursor& c) const {
    const Ref child = c.next;
    c.next = tree.end(child);
    return child;
  }
};

}  // namespace arbolux
