// A steady frame of a scene allocates nothing: the walks, the render list and
// the removal reuse their storage. Counts operator new while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/mesh_object.h"
#include "tests/engine/engine_test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* p = ::operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}
// Both replaced forms of new take their memory from malloc, so free is the
// right release (the nothrow form is replaced too: the libraries of the GL
// tests in this program allocate with it and release with plain delete).
// GCC cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

namespace arbolux {
namespace {

TEST(FrameAllocation, ASteadyFrameAllocatesNothing) {
  test::ManualCounter counter;
  test::FakeHost host;
  test::TestScene scene;
  scene.init(&host);
  for (int folder = 0; folder < 20; ++folder) {
    SceneObject* parent = scene.createObject(1);
    parent->setRotation(0, 1.5707964f, 0);
    for (int file = 0; file < 50; ++file) scene.createObject(1, parent)->setPosition(1, 0, 0);
  }
  for (int frame = 0; frame < 3; ++frame) {
    counter.advance(16);
    scene.render(0.016f);
  }
  counting = true;
  for (int frame = 0; frame < 5; ++frame) {
    counter.advance(16);
    scene.render(0.016f);
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace arbolux
