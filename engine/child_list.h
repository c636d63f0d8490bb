#pragma once
// An object's ordered list of shared children, in one pointer: most objects
// of a big tree are files with no children, whose list is then a null
// pointer; a list with entries keeps its size and room in front of them, in
// one heap block. It offers what the scene's walks use of a std::vector.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace arbolux {

class SceneObject;

class ChildList {
 public:
  using value_type = std::shared_ptr<SceneObject>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  ChildList() = default;
  ~ChildList() { regrow(0); }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  size_t size() const { return block_ ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  value_type& operator[](size_t i) { return items()[i]; }
  const value_type& operator[](size_t i) const { return items()[i]; }
  value_type& front() { return items()[0]; }
  const value_type& front() const { return items()[0]; }
  value_type& back() { return items()[size() - 1]; }
  const value_type& back() const { return items()[size() - 1]; }
  iterator begin() { return items(); }
  iterator end() { return items() + size(); }
  const_iterator begin() const { return items(); }
  const_iterator end() const { return items() + size(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  // entry may be one of the list's own.
  void push_back(const value_type& entry);
  void push_front(const value_type& entry);
  // Erases [first, last).
  void erase(iterator first, iterator last);
  void clear() { erase(begin(), end()); }
  void shrink_to_fit() { regrow(size()); }

 private:
  struct Header {
    uint32_t size;
    uint32_t capacity;
  };
  static_assert(sizeof(Header) % alignof(value_type) == 0);

  value_type* items() const {
    return block_ ? reinterpret_cast<value_type*>(block_ + 1) : nullptr;
  }
  size_t capacity() const { return block_ ? block_->capacity : 0; }
  // Room for capacity entries (at least size()); none frees the block.
  void regrow(size_t capacity);
  void makeRoom();

  Header* block_ = nullptr;
};

}  // namespace arbolux
