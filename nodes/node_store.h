#pragma once
// The nodes of one loaded tree, made in place in large chunks: no heap block
// and no shared count per node. One count covers the whole store: the
// references it hands out (at) share it, so the nodes live while any of them
// is held. The links between the nodes (children entries, made through
// unowned) hold no count, or the tree would hold itself; nodes are destroyed
// with the store, in the order made (a parent before its children, whose
// entries it releases).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "nodes/tree_node.h"

namespace arbolux {

class NodeStore {
 public:
  NodeStore() = default;
  ~NodeStore();
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  // A new node at the end (may throw std::bad_alloc; nothing is made then).
  TreeNode* make();
  // Destroys the node made last.
  void dropLast();
  size_t size() const { return size_; }
  TreeNode* node(size_t index) const;
  // The index of node in the store; size() when it is not one of its nodes.
  size_t indexOf(const TreeNode* node) const;
  // Where the nodes' names are kept.
  NameArena& names() { return names_; }

  // A reference to node that holds the whole store, which must be self.
  static std::shared_ptr<SceneObject> at(const std::shared_ptr<NodeStore>& self, size_t index);
  // A reference to node that holds nothing: for links inside the store.
  static std::shared_ptr<SceneObject> unowned(TreeNode* node);

 private:
  static constexpr size_t kChunkNodes = 4096;
  struct alignas(TreeNode) Slot {
    unsigned char bytes[sizeof(TreeNode)];
  };
  NameArena names_;  // destroyed after the nodes
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  // The chunks by address, each with its place in chunks_: for indexOf.
  std::vector<std::pair<uintptr_t, size_t>> byAddress_;
  size_t size_ = 0;
};

// The nodes of a store, in the order made, as references that hold the store
// (empty without one).
class NodeList {
 public:
  class Iterator {
   public:
    Iterator(const NodeList* list, size_t index) : list_(list), index_(index) {}
    std::shared_ptr<SceneObject> operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const NodeList* list_;
    size_t index_;
  };

  NodeList() = default;
  explicit NodeList(std::shared_ptr<NodeStore> store) : store_(std::move(store)) {}
  size_t size() const { return store_ ? store_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::shared_ptr<SceneObject> operator[](size_t index) const {
    return NodeStore::at(store_, index);
  }
  // The store itself (null without one), for finding a node's index.
  const NodeStore* store() const { return store_.get(); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::shared_ptr<NodeStore> store_;
};

}  // namespace arbolux
