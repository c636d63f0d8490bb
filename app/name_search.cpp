/*
 * Holds the matches twice: in walk order for step(), and sorted by index so that matches(entry)
 * can use a binary search. find() replaces both and sets current_ to the count, meaning none
 * stepped to yet.
 */
#include "app/name_search.h"

#include <algorithm>
#include <utility>

#include "base/readable_size.h"
#include "tree/file_tree_handle.h"

namespace arbolux {

NameMatches<FileTree::Index> nameMatches(const FileTree& tree, FileTree::Index root,
                                         const std::string& text) {
  return tree_read::nameMatches(FileTreeHandle{tree}, root, text);
}

void NameSearch::find(const FileTree& tree, FileTree::Index root, const std::string& text) {
  NameMatches<FileTree::Index> found = nameMatches(tree, root, text);
  matches_ = std::move(found.entries);
  sorted_ = matches_;
  std::sort(sorted_.begin(), sorted_.end());
  bytes_ = found.bytes;
  current_ = matches_.size();
}

std::string NameSearch::summary() const {
  return std::to_string(matches_.size()) + " matches, " + readableSize(bytes_);
}

bool NameSearch::matches(FileTree::Index entry) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), entry);
}

FileTree::Index NameSearch::step(bool back) {
  const size_t n = matches_.size();
  if (n == 0) return FileTree::kNone;
  if (current_ >= n) {
    // The first step lands on the first match, or going back on the last.
    current_ = back ? n - 1 : 0;
  } else {
    // Adding n first keeps the unsigned subtraction from wrapping: with 3 matches, back from 0
    // gives (0 + 3 - 1) % 3 = 2.
    current_ = back ? (current_ + n - 1) % n : (current_ + 1) % n;
  }
  return matches_[current_];
}

}  // namespace arbolux
