#pragma once
// The explicit stack of the subtree walks: one frame per object on the path
// from the walk's start, with the index of the next child to visit. Its
// memory is reused from walk to walk (one spare per thread), so the frame
// loops do not allocate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene_object.h"

namespace arbolux {

struct WalkFrame {
  SceneObject* object;
  uint32_t next;  // index of the next child of object to visit
  bool flag;      // what the walk needs to know of the path (world_bounds.cpp)
  bool whole;     // the walk of changes: the whole subtree is made again
};

class WalkStack {
 public:
  WalkStack();
  ~WalkStack();
  WalkStack(const WalkStack&) = delete;
  WalkStack& operator=(const WalkStack&) = delete;

  void push(SceneObject* object, bool flag = false, bool whole = false) {
    frames_->push_back({object, 0, flag, whole});
  }
  void pop() { frames_->pop_back(); }
  bool empty() const { return frames_->empty(); }
  WalkFrame& top() { return frames_->back(); }
  size_t depth() const { return frames_->size(); }

 private:
  std::vector<WalkFrame>* frames_;
};

// The next child of frame's object, or null once all are visited.
inline SceneObject* nextChild(WalkFrame& frame) {
  const auto& children = frame.object->getChildren();
  if (frame.next >= children.size()) return nullptr;
  return children[frame.next++].get();
}

}  // namespace arbolux
