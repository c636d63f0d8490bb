#include "nodes/node_store.h"

#include <new>

namespace arbolux {

NodeStore::~NodeStore() {
  for (size_t i = 0; i < size_; ++i) node(i)->~TreeNode();
}

TreeNode* NodeStore::make() {
  if (size_ == chunks_.size() * kChunkNodes) {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkNodes));
  }
  TreeNode* made = new (chunks_[size_ / kChunkNodes][size_ % kChunkNodes].bytes) TreeNode();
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

std::shared_ptr<SceneObject> NodeStore::at(const std::shared_ptr<NodeStore>& self,
                                           size_t index) {
  return std::shared_ptr<SceneObject>(self, self->node(index));
}

std::shared_ptr<SceneObject> NodeStore::unowned(TreeNode* node) {
  return std::shared_ptr<SceneObject>(std::shared_ptr<SceneObject>(), node);
}

}  // namespace arbolux
