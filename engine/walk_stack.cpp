#include "engine/walk_stack.h"

namespace arbolux {

namespace {
// A plain pointer (no destructor), so walks stay usable while static objects
// are destroyed at exit; the one spare per thread is never freed.
thread_local std::vector<WalkFrame>* spareFrames = nullptr;
}  // namespace

WalkStack::WalkStack() {
  if (spareFrames) {
    frames_ = spareFrames;
    spareFrames = nullptr;
  } else {
    frames_ = new std::vector<WalkFrame>();  // a nested walk, or the first one
  }
}

WalkStack::~WalkStack() {
  frames_->clear();
  if (!spareFrames) {
    spareFrames = frames_;
  } else {
    delete frames_;
  }
}

}  // namespace arbolux
