#pragma once
// The matching of the name search, over the file tree's read handle
// (tree/file_tree_handle.h; app/name_search.h).
#include <cstdint>
#include <string>
#include <vector>

#include "base/saturating.h"
#include "base/text_fold.h"
#include "tree/pre_order_walk.h"

namespace arbolux {

template <class Ref>
struct NameMatches {
  std::vector<Ref> entries;  // in walk order: a folder before what it holds
  // Each counted once: a match inside a matching folder is in its bytes already.
  int64_t bytes = 0;
};

namespace tree_read {

// The entries below root (root itself is not one) whose names hold text,
// without regard to case; none for an empty text or no root.
template <class Tree>
NameMatches<typename Tree::Ref> nameMatches(const Tree& t, typename Tree::Ref root,
                                            const std::string& text) {
  using Ref = typename Tree::Ref;
  NameMatches<Ref> found;
  if (root == Tree::none || text.empty()) return found;
  const std::string part = foldCase(text);
  walkPreOrder(t, root, [&](Ref entry, bool inside) {
    if (entry == root || foldCase(t.name(entry)).find(part) == std::string::npos) return false;
    found.entries.push_back(entry);
    if (!inside) found.bytes = addSaturated(found.bytes, t.bytes(entry));
    return true;
  });
  return found;
}

}  // namespace tree_read
}  // namespace arbolux
