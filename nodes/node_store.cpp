/*
 * Keeps nodes in fixed-size chunks that never move, so a node's address holds until it is
 * destroyed. Nodes fill the chunks in index order, while a second list sorted by address leads
 * from a pointer back to its index. size_ alone tells which slots hold live nodes.
 */
#include "nodes/node_store.h"

#include <algorithm>
#include <new>

namespace arbolux {

NodeStore::~NodeStore() {
  for (size_t i = 0; i < size_; ++i) node(i)->~TreeNode();
}

TreeNode* NodeStore::make() {
  if (size_ == chunks_.size() * kChunkNodes) {
    // Reserving both lists first means that nothing can throw once the chunk is allocated, so they
    // stay in step.
    chunks_.reserve(chunks_.size() + 1);
    byAddress_.reserve(byAddress_.size() + 1);
    chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkNodes));
    const std::pair<uintptr_t, size_t> chunk{reinterpret_cast<uintptr_t>(chunks_.back().get()),
                                             chunks_.size() - 1};
    byAddress_.insert(std::upper_bound(byAddress_.begin(), byAddress_.end(), chunk), chunk);
  }
  TreeNode* made = new (chunks_[size_ / kChunkNodes][size_ % kChunkNodes].bytes) TreeNode();
  // Counted only after construction, so a throwing constructor leaves no half-made node to
  // destroy.
  ++size_;
  return made;
}

void NodeStore::dropLast() {
  if (size_ == 0) return;
  node(size_ - 1)->~TreeNode();
  --size_;
}

TreeNode* NodeStore::node(size_t index) const {
  return std::launder(
      reinterpret_cast<TreeNode*>(chunks_[index / kChunkNodes][index % kChunkNodes].bytes));
}

size_t NodeStore::indexOf(const TreeNode* node) const {
  const auto address = reinterpret_cast<uintptr_t>(node);
  auto after = std::upper_bound(byAddress_.begin(), byAddress_.end(), address,
                                [](uintptr_t a, const auto& chunk) { return a < chunk.first; });
  if (after == byAddress_.begin()) return size_;
  const auto& [start, chunk] = *(after - 1);
  const size_t offset = (address - start) / sizeof(Slot);
  if (offset >= kChunkNodes || (address - start) % sizeof(Slot) != 0) return size_;
  // Slot 5 of chunk 2 is index 2 * 4096 + 5 = 8197.
  const size_t index = chunk * kChunkNodes + offset;
  return index < size_ ? index : size_;
}

std::shared_ptr<SceneObject> NodeStore::at(const std::shared_ptr<NodeStore>& self,
                                           size_t index) {
  return std::shared_ptr<SceneObject>(self, self->node(index));
}

std::shared_ptr<SceneObject> NodeStore::unowned(TreeNode* node) {
  // Aliasing an empty pointer gives a non-null reference without a count.
  return std::shared_ptr<SceneObject>(std::shared_ptr<SceneObject>(), node);
}

}  // namespace arbolux
