#pragma once
// The search of names: the entries below a root whose names hold a text,
// without regard to case, in walk order (a folder before what it holds),
// their count and size, and a step through them. The matching serves the
// file tree too (app/name_matches.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/name_matches.h"
#include "tree/file_tree.h"

namespace arbolux {

// The entries below root (kNone: none) whose names hold text, in walk order
// (a folder before what it holds).
NameMatches<FileTree::Index> nameMatches(const FileTree& tree, FileTree::Index root,
                                         const std::string& text);

class NameSearch {
 public:
  // The matches of text below root (root itself is not one); none for an
  // empty text or no root. The step starts again before the first.
  void find(const FileTree& tree, FileTree::Index root, const std::string& text);
  void clear() { find({}, FileTree::kNone, ""); }

  const std::vector<FileTree::Index>& matches() const { return matches_; }
  bool matches(FileTree::Index entry) const;
  // The bytes of the matches, each counted once: a match inside a matching
  // folder is in that folder's bytes already.
  int64_t bytes() const { return bytes_; }
  // "N matches, SIZE".
  std::string summary() const;
  // The next match (back: the one before), round and round; kNone with none.
  FileTree::Index step(bool back);

 private:
  std::vector<FileTree::Index> matches_;
  std::vector<FileTree::Index> sorted_;  // for matches(entry)
  int64_t bytes_ = 0;
  size_t current_ = 0;  // the match stepped to; matches_.size(): none yet
};

}  // namespace arbolux
