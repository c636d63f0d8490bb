// A chain of 10,000 objects, run on a thread with a small stack so that any
// walk that recursed per level would overflow it.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "engine/mesh_object.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

constexpr int kDepth = 10000;

// Runs the body on a thread with a 512 KiB stack and waits for it. Over 10,000 levels that leaves
// about 52 bytes a level, too little for one call frame each, so a recursive walk crashes here
// instead of passing unnoticed.
void runOnSmallStack(const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The lambda captures nothing, so it converts to the plain function pointer pthreads wants; the
  // body travels through the void pointer instead.
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)),
            0);
  // The thread uses the caller's body by address, so it must have ended before this function
  // returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Each object is the only child of the one before and sits 1 above it, so the last has world y
// 10000 and, with its box reaching 1 higher, a box top of 10001. Both are whole numbers a float
// holds exactly.
std::vector<SceneObject*> buildChain(Scene& scene) {
  std::vector<SceneObject*> chain;
  SceneObject* parent = &scene.getRootObject();
  for (int i = 0; i < kDepth; ++i) {
    parent = scene.createObject(1, parent, true);
    parent->setPosition(0, 1, 0);
    parent->setLocalBox(parent->getLocalBoxMin(), Vector4(1, 1, 1));
    chain.push_back(parent);
  }
  return chain;
}

TEST(DeepChain, UpdatesFreezesKillsAndPurgesWithoutRecursion) {
  runOnSmallStack([] {
    test::FakeHost host;
    test::TestScene scene;
    scene.init(&host);
    const std::vector<SceneObject*> chain = buildChain(scene);
    scene.render(0);
    EXPECT_EQ(chain.back()->getWorldPosition().y, static_cast<float>(kDepth));
    EXPECT_EQ(chain.back()->worldBoxMax.y, static_cast<float>(kDepth + 1));
    EXPECT_EQ(scene.getUsedRenderList().size(), static_cast<size_t>(kDepth));
    chain.front()->setVisible(false);
    chain.front()->setFrozen(true);
    EXPECT_FALSE(chain.back()->isVisible());
    EXPECT_TRUE(chain.back()->isFrozen());
    chain.front()->setFrozen(false);
    chain.front()->setVisible(true);

    // Taken before the kill, since the raw pointers in the chain dangle once the objects are
    // purged.
    std::weak_ptr<SceneObject> deepest = scene.sharedReferenceOf(chain.back());
    chain.front()->kill();
    ASSERT_EQ(scene.getRemovals().size(), static_cast<size_t>(kDepth));
    // Children are queued ahead of their parents: the deepest object comes first, the killed head
    // last.
    EXPECT_EQ(scene.getRemovals().front(), chain.back());
    EXPECT_EQ(scene.getRemovals().back(), chain.front());
    scene.render(0);
    EXPECT_TRUE(deepest.expired());
    EXPECT_EQ(scene.getAllObjects().size(), 2u);
    EXPECT_EQ(scene.getRenderers().size(), 1u);
  });
}

TEST(DeepChain, IsDestroyedWithItsSceneOrItsLastHolderWithoutRecursion) {
  runOnSmallStack([] {
    std::weak_ptr<SceneObject> deepest;
    {
      test::TestScene scene;
      deepest = scene.sharedReferenceOf(buildChain(scene).back());
      scene.reset();
      EXPECT_TRUE(deepest.expired());
      // The first chain had to go with reset while the scene lived on; this second one goes with
      // the scene's destructor at the end of the block.
      deepest = scene.sharedReferenceOf(buildChain(scene).back());
    }
    EXPECT_TRUE(deepest.expired());

    auto head = std::make_shared<MaterialMeshObject>();
    SceneObject* parent = head.get();
    for (int i = 0; i < kDepth; ++i) {
      // No scene here: each child is owned by its parent's list alone once this pointer goes out
      // of scope, so dropping the head releases all the levels in one go.
      auto child = std::make_shared<MaterialMeshObject>();
      parent->addChild(child);
      parent = child.get();
      if (i == kDepth - 1) deepest = child;
    }
    head.reset();
    EXPECT_TRUE(deepest.expired());
  });
}

}  // namespace
}  // namespace arbolux
