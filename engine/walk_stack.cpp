#include "engine/walk_stack.h"

namespace arbolux {

namespace {
// Spare frame vectors of finished walks, a few per thread (walks nest: the
// combined walk runs the camera's bounds walk). Plain pointers, so walks stay
// usable while static objects are destroyed at exit (after the thread's own
// objects); the spares go when their thread ends.
constexpr int kMaxSpares = 4;
thread_local std::vector<WalkFrame>* spares[kMaxSpares] = {};
thread_local int spareCount = 0;

struct SpareRelease {
  ~SpareRelease() {
    while (spareCount > 0) delete spares[--spareCount];
  }
};
thread_local SpareRelease spareRelease;
}  // namespace

WalkStack::WalkStack() {
  frames_ = spareCount > 0 ? spares[--spareCount] : new std::vector<WalkFrame>();
}

WalkStack::~WalkStack() {
  frames_->clear();
  if (spareCount < kMaxSpares) {
    (void)&spareRelease;  // registers the release at thread exit
    spares[spareCount++] = frames_;
  } else {
    delete frames_;
  }
}

}  // namespace arbolux
