/*
 * Keeps the entries in raw memory behind a small header, so they are constructed and destroyed by
 * hand. Both pushes copy their argument, then call makeRoom, which doubles a full block through
 * regrow. Growing, shrinking and freeing all go through regrow, which invalidates iterators when
 * the capacity changes.
 */
#include "engine/child_list.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace arbolux {

void ChildList::regrow(size_t newCapacity) {
  const size_t count = size();
  if (newCapacity == capacity()) return;
  if (newCapacity > UINT32_MAX) throw std::length_error("too many children");
  Header* grown = nullptr;
  if (newCapacity > 0) {
    grown = static_cast<Header*>(
        ::operator new(sizeof(Header) + newCapacity * sizeof(value_type)));
    grown->size = static_cast<uint32_t>(count);
    grown->capacity = static_cast<uint32_t>(newCapacity);
    auto* to = reinterpret_cast<value_type*>(grown + 1);
    for (size_t i = 0; i < count; ++i) new (to + i) value_type(std::move(items()[i]));
  }
  // Moved-from entries still need their destructors; with newCapacity 0 nothing was moved, so this
  // gives up the list's shares.
  for (size_t i = 0; i < count; ++i) items()[i].~value_type();
  ::operator delete(block_);
  block_ = grown;
}

void ChildList::makeRoom() {
  if (size() == capacity()) regrow(std::max<size_t>(1, capacity() * 2));
}

void ChildList::push_back(const value_type& entry) {
  value_type copy = entry;  // entry may move when the list grows
  makeRoom();
  new (items() + size()) value_type(std::move(copy));
  ++block_->size;
}

void ChildList::push_front(const value_type& entry) {
  value_type copy = entry;
  makeRoom();
  value_type* at = items();
  const size_t count = size();
  if (count == 0) {
    new (at) value_type(std::move(copy));
  } else {
    // The slot past the end is raw memory, so the last entry is constructed there, not assigned.
    new (at + count) value_type(std::move(at[count - 1]));
    std::move_backward(at, at + count - 1, at + count);
    at[0] = std::move(copy);
  }
  ++block_->size;
}

void ChildList::erase(iterator first, iterator last) {
  if (first == last) return;
  // Erasing [1, 3) of 5 entries moves two down, so kept is index 3 and slots 3 and 4 are
  // destroyed.
  iterator kept = std::move(last, end(), first);
  for (iterator it = kept; it != end(); ++it) it->~value_type();
  block_->size = static_cast<uint32_t>(kept - begin());
}

}  // namespace arbolux
