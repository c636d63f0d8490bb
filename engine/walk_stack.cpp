#include "engine/walk_stack.h"

namespace arbolux {

namespace {
// A plain pointer, so walks stay usable while static objects are destroyed at
// exit (after the thread's own objects); the spare goes when its thread ends.
thread_local std::vector<WalkFrame>* spareFrames = nullptr;

struct SpareRelease {
  ~SpareRelease() {
    delete spareFrames;
    spareFrames = nullptr;
  }
};
thread_local SpareRelease spareRelease;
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
    (void)&spareRelease;  // registers the release at thread exit
    spareFrames = frames_;
  } else {
    delete frames_;
  }
}

}  // namespace arbolux
