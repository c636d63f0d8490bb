#include "tree/file_tree_builder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "base/saturating.h"

namespace arbolux {

namespace {

using Index = FileTree::Index;

// A folder handle is its entry's index plus one: null stays the top's parent.
ScanSink::Folder handleOf(Index index) {
  return reinterpret_cast<ScanSink::Folder>(static_cast<uintptr_t>(index) + 1);
}
Index indexOf(ScanSink::Folder folder) {
  return static_cast<Index>(reinterpret_cast<uintptr_t>(folder) - 1);
}

// column[to[i]] = column[i] for every entry, through a new column.
template <class T, class Value>
void permute(Column<T>& column, const Column<Index>& to, Value value) {
  Column<T> moved;
  moved.resize(column.size());
  for (size_t i = 0; i < column.size(); ++i) moved[to[i]] = value(i, column[i]);
  column = std::move(moved);
}

template <class T>
void permute(Column<T>& column, const Column<Index>& to) {
  permute(column, to, [](size_t, const T& value) { return value; });
}

}  // namespace

Index FileTreeBuilder::add(Folder parent, std::string_view name, uint8_t flags) {
  FileTree& t = tree_;
  if (t.size() >= FileTree::kNone - 1) throw std::length_error("too many entries");
  const char* kept = t.names_.keep(name);
  t.parent_.prepare();
  t.end_.prepare();
  t.flags_.prepare();
  t.name_.prepare();
  t.kilobytes_.prepare();
  t.bytes_.prepare();
  t.diskBytes_.prepare();
  const auto index = static_cast<Index>(t.size());
  t.parent_.push_back(parent ? indexOf(parent) : FileTree::kNone);
  t.end_.push_back(index + 1);  // a folder's grows when it is left
  t.flags_.push_back(flags);
  t.name_.push_back(kept);
  t.kilobytes_.push_back(0);
  t.bytes_.push_back(0);
  t.diskBytes_.push_back(0);
  return index;
}

ScanSink::Folder FileTreeBuilder::folderEntered(Folder parent, std::string_view name,
                                                const EntryStat&) {
  return handleOf(add(parent, name, 0));
}

void FileTreeBuilder::file(Folder parent, std::string_view name, const EntryStat& stat) {
  const bool linked = stat.nlink > 1;
  if (linked) tree_.identities_.reserve(tree_.identities_.size() + 1);
  const bool first = !linked || !linked_.contains({stat.dev, stat.ino});
  const Index i = add(parent, name, FileTree::kFile | (stat.executable ? FileTree::kExecutable : 0));
  tree_.kilobytes_[i] = stat.bytes / 1024;
  tree_.bytes_[i] = stat.bytes;
  if (!linked) {
    tree_.diskBytes_[i] = stat.diskBytes;
    return;
  }
  tree_.identities_.push_back({i, {stat.dev, stat.ino}});
  try {
    if (first) linked_.insert({stat.dev, stat.ino});
  } catch (...) {  // a later name counts the space again: better than losing the entry
  }
  if (first) tree_.diskBytes_[i] = stat.diskBytes;
}

void FileTreeBuilder::folderLeft(Folder folder) {
  tree_.end_[indexOf(folder)] = static_cast<Index>(tree_.size());
}

std::string_view FileTreeBuilder::parentName(Folder folder) const {
  const Index parent = tree_.parent(indexOf(folder));
  return parent == FileTree::kNone ? std::string_view() : tree_.name(parent);
}

void FileTreeBuilder::error(Folder folder, ScanError what, std::string_view name) {
  if (what == ScanError::entry)
    add(folder, name, FileTree::kFile | FileTree::kUnreadable);
  else
    tree_.flags_[indexOf(folder)] |= FileTree::kUnreadable;
}

void FileTreeBuilder::folderNotEntered(Folder parent, std::string_view name) {
  add(parent, name, FileTree::kUnreadable);
}

void FileTreeBuilder::otherFileSystem(Folder parent, std::string_view name, const EntryStat&) {
  add(parent, name, FileTree::kOtherFileSystem);
}

FileTree FileTreeBuilder::finish(Column<Index>* arrival) {
  linked_ = {};
  Column<Index> to;
  order(to);
  if (arrival) *arrival = std::move(to);
  to = {};
  sum();
  FileTree done = std::move(tree_);
  tree_ = FileTree();
  return done;
}

// From the walk's order to the tree's. In the walk's order a folder's
// children follow it in listing order, each sub-folder with its entries
// (up to its end); a folder's place in the tree's order is known before its
// children are met, so one forward pass gives every entry its place.
void FileTreeBuilder::order(Column<Index>& to) {
  FileTree& t = tree_;
  const size_t n = t.size();
  Column<Index> files;
  to.resize(n);
  files.resize(n);  // a folder's files, at its tree-order place
  if (n > 0) to[0] = 0;
  for (Index f = 0; f < n; ++f) {
    if (t.flags_[f] & FileTree::kFile) continue;
    Index count = 0;
    for (Index c = f + 1; c < t.end_[f]; c = t.end_[c]) count += t.flags_[c] & FileTree::kFile;
    const Index place = to[f];
    files[place] = count;
    Index file = place + count, folder = place + count + 1;
    for (Index c = f + 1; c < t.end_[f]; c = t.end_[c]) {
      if (t.flags_[c] & FileTree::kFile) {
        to[c] = file--;
      } else {
        to[c] = folder;
        folder += t.end_[c] - c;
      }
    }
  }
  permute(t.parent_, to, [&](size_t, Index p) { return p == FileTree::kNone ? p : to[p]; });
  permute(t.end_, to, [&](size_t i, Index end) { return to[i] + (end - static_cast<Index>(i)); });
  permute(t.flags_, to);
  permute(t.name_, to);
  permute(t.kilobytes_, to);
  permute(t.bytes_, to);
  permute(t.diskBytes_, to);
  for (auto& [index, identity] : t.identities_) index = to[index];
  std::sort(t.identities_.begin(), t.identities_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  t.fileCount_ = std::move(files);
}

// Children come after their folder, so one backward pass sums every folder.
void FileTreeBuilder::sum() {
  FileTree& t = tree_;
  const size_t n = t.size();
  t.leafKilobytes_.resize(n);
  t.foldersBelow_.resize(n);
  for (size_t k = n; k-- > 0;) {
    const auto i = static_cast<Index>(k);
    const bool isFile = t.flags_[i] & FileTree::kFile;
    if (isFile) t.leafKilobytes_[i] = t.kilobytes_[i];
    const Index p = t.parent_[i];
    if (p == FileTree::kNone) continue;
    t.kilobytes_[p] = addSaturated(t.kilobytes_[p], t.kilobytes_[i]);
    t.bytes_[p] = addSaturated(t.bytes_[p], t.bytes_[i]);
    t.diskBytes_[p] = addSaturated(t.diskBytes_[p], t.diskBytes_[i]);
    if (isFile)
      t.leafKilobytes_[p] = addSaturated(t.leafKilobytes_[p], t.kilobytes_[i]);
    else
      t.foldersBelow_[p] += t.foldersBelow_[i] + 1;
  }
}

}  // namespace arbolux
