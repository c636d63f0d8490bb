#pragma once
// The largest files and folders below a folder, by bytes, in one walk over
// the file tree's read handle (tree/file_tree_handle.h; tree/largest_items.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tree/pre_order_walk.h"

namespace arbolux {

template <class Ref>
struct Largest {
  // Largest first; of equal sizes, the one met first in a walk from the
  // root (a folder before what it holds, children in their order).
  std::vector<Ref> files;
  std::vector<Ref> folders;  // below root: root itself is not one of them
};

namespace tree_read {

// The count largest offered so far, kept as a heap whose top is the smallest
// (the one the next larger entry replaces).
template <class Ref>
class Leaders {
 public:
  explicit Leaders(size_t count) : count_(count) {}

  void offer(Ref entry, int64_t bytes, uint64_t order) {
    if (count_ == 0) return;
    const Entry offered{bytes, order, entry};
    if (heap_.size() < count_) {
      heap_.push_back(offered);
      std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    } else if (ranksHigher(offered, heap_.front())) {
      std::pop_heap(heap_.begin(), heap_.end(), ranksHigher);
      heap_.back() = offered;
      std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    }
  }

  std::vector<Ref> ranked() {
    std::sort(heap_.begin(), heap_.end(), ranksHigher);
    std::vector<Ref> entries;
    entries.reserve(heap_.size());
    for (const Entry& e : heap_) entries.push_back(e.ref);
    return entries;
  }

 private:
  struct Entry {
    int64_t bytes;
    uint64_t order;
    Ref ref;
  };
  // Larger first, then earlier in the walk.
  static bool ranksHigher(const Entry& a, const Entry& b) {
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.order < b.order;
  }
  size_t count_;
  std::vector<Entry> heap_;
};

// At most count of each.
template <class Tree>
Largest<typename Tree::Ref> largest(const Tree& t, typename Tree::Ref root, size_t count) {
  using Ref = typename Tree::Ref;
  Leaders<Ref> files(count), folders(count);
  uint64_t order = 0;
  walkPreOrder(t, root, [&](Ref entry, bool) {
    if (t.isFile(entry))
      files.offer(entry, t.bytes(entry), order++);
    else if (entry != root)
      folders.offer(entry, t.bytes(entry), order++);
    return false;
  });
  return {files.ranked(), folders.ranked()};
}

}  // namespace tree_read
}  // namespace arbolux
