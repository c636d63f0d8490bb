#pragma once
// The walk of the tree readers over a handle (tree/file_tree_handle.h): a
// folder before its children, the children in their order (files first),
// iterative (any depth).
#include <vector>

namespace arbolux::tree_read {

// Visits top and every entry below it. visit(Ref entry, bool inside) returns
// whether it marks entry; inside tells that an entry above it (top included)
// was marked.
template <class Tree, class Visit>
void walkPreOrder(const Tree& t, typename Tree::Ref top, Visit&& visit) {
  using Ref = typename Tree::Ref;
  struct Frame {
    typename Tree::Cursor next;
    bool inside;  // for the children
  };
  const bool marked = visit(top, false);
  if (t.isFile(top)) return;
  std::vector<Frame> stack{{t.children(top), marked}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (!t.more(frame.next)) {
      stack.pop_back();
      continue;
    }
    const Ref child = t.take(frame.next);
    const bool inside = frame.inside;
    const bool childMarked = visit(child, inside);
    if (!t.isFile(child)) stack.push_back({t.children(child), inside || childMarked});
  }
}

}  // namespace arbolux::tree_read
