// The combined walk of world matrices and boxes against the two separate
// walks, on random hierarchies with frozen and hidden parts, objects listed
// twice or under two parents, and cameras with children.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/camera.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

using test::reaches;

// The root is kept apart from objects, so that the random moves and flags do not touch it and the
// test can freeze it by itself.
struct Forest {
  std::shared_ptr<SceneObject> root = std::make_shared<SceneObject>();
  std::vector<std::shared_ptr<SceneObject>> objects;
};

// The same seed gives the same forest, which is how the test gets two equal copies. Both copies
// must come from this one function, as an added or reordered draw changes everything drawn after
// it.
Forest randomForest(unsigned seed) {
  std::mt19937 random(seed);
  // Gives an index from 0 to n - 1. n must not be 0, for which n - 1 would wrap round to the
  // largest size_t.
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  auto angle = [&random] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random); };
  Forest forest;
  for (int i = 0; i < 80; ++i) {
    std::shared_ptr<SceneObject> object;
    if (pick(15) == 0) {
      object = std::make_shared<Camera>();
    } else {
      object = std::make_shared<SceneObject>();
    }
    object->setPosition(angle(), angle(), angle());
    if (pick(2) == 0) object->setRotation(angle(), pick(2) ? angle() : 0.0f, 0.0f);
    // The minimum x is a product of two separate draws and can exceed the maximum x of 1; the
    // maximum y can likewise fall below -1. Boxes with swapped sides are thus part of the test.
    const Vector4 lo(-angle() * angle(), -1, -2);
    object->setLocalBox(lo, Vector4(1, angle(), 2));
    object->setFrozenFlag(pick(10) == 0);
    object->setVisibleFlag(pick(6) != 0);
    // For the first object the list is empty, and the short circuit keeps pick(0) from being
    // called. Later i equals the number of objects so far, so the parent is an earlier one or the
    // root.
    SceneObject* parent =
        forest.objects.empty() || pick(5) == 0 ? forest.root.get() : forest.objects[pick(i)].get();
    parent->addChild(object);
    forest.objects.push_back(object);
  }
  for (int i = 0; i < 12; ++i) {  // listed twice, or under a later object as well
    const auto& object = forest.objects[pick(40)];
    SceneObject* other = pick(2) ? object->getParent() : forest.objects[40 + pick(40)].get();
    // The reaches check is there to avoid closing a loop, which a walk down the children would
    // never leave.
    if (!reaches(object.get(), other)) other->addChild(object);
  }
  return forest;
}

// Comparing bytes is stricter than ==: it tells -0 from 0 and accepts equal NaN patterns. Only x,
// y and z of the boxes are compared, as sizeof(Vector3) leaves out w.
void expectSameBits(const SceneObject& a, const SceneObject& b) {
  EXPECT_EQ(std::memcmp(&a.world, &b.world, sizeof(Matrix4)), 0);
  EXPECT_EQ(std::memcmp(&a.worldBoxMin, &b.worldBoxMin, sizeof(Vector3)), 0);
  EXPECT_EQ(std::memcmp(&a.worldBoxMax, &b.worldBoxMax, sizeof(Vector3)), 0);
  if (auto* camera = dynamic_cast<const Camera*>(&a)) {
    EXPECT_EQ(camera->getViewMatrix(), dynamic_cast<const Camera&>(b).getViewMatrix());
  }
}

// Each walk stores its results in the objects, so each gets its own copy of the forest. State is
// carried on purpose: the second frame and the pass with a frozen root start from what the earlier
// frames left, and a difference in leftovers would show as well.
TEST(WorldWalk, TheCombinedWalkGivesTheResultsOfTheTwoWalks) {
  const Matrix4 parent = matrixMultiply(matrixRotationYawPitchRoll(0.2f, 0.1f, 0.0f),
                                        matrixTranslation(1, 2, 3));
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Forest separate = randomForest(seed), combined = randomForest(seed);
    for (bool frozenRoot : {false, true}) {
      separate.root->setFrozenFlag(frozenRoot);
      combined.root->setFrozenFlag(frozenRoot);
      for (int frame = 0; frame < 2; ++frame) {
        separate.root->updateWorldMatrix(&parent);
        separate.root->updateWorldBounds();
        combined.root->updateWorldMatricesAndBounds(&parent);
        expectSameBits(*separate.root, *combined.root);
        for (size_t i = 0; i < separate.objects.size(); ++i) {
          SCOPED_TRACE(i);
          expectSameBits(*separate.objects[i], *combined.objects[i]);
          // Both copies move alike after being compared, so that the next frame has changed
          // positions to work on.
          separate.objects[i]->moveBy(0.5f, 0, 0);
          combined.objects[i]->moveBy(0.5f, 0, 0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace arbolux
