// Scene objects: world matrices, hierarchy quirks, freezing, kill order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh_object.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

// Checks how scene objects combine rotation, translation and parent matrices, how child lists and
// parent pointers behave, and how freezing, visibility and killing spread through a subtree. The
// matrix tests set positions and rotations first and then call updateWorldMatrix, because the
// world queries read the matrices stored by that call. The hierarchy tests use bare shared objects
// without a scene, while the kill and renderer tests need a TestScene, whose lists of objects,
// removals and renderers they inspect.
constexpr float kHalfPi = 1.5707964f;

// Compares x, y and z only, so a wrong w goes unnoticed. The tolerance is absolute and absorbs the
// rounding at kHalfPi, whose cosine is not exactly zero in floating point.
void expectNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The expected point is localPoint taken through the child's rotation, then its translation, then
// the parent's matrix. In the yaw case (0, 0, 1) turns to (1, 0, 0), the child's position makes it
// (2, 0, 0) and the parent's (12, 0, 0).
struct WorldCase {
  const char* name;
  Vector4 parentPosition, parentRotation;  // rotation as (pitch, yaw, roll)
  Vector4 childPosition, childRotation;
  Vector4 localPoint, expectedWorldPoint;
};

TEST(SceneObjectWorld, PointsReachTheWorldThroughRotationTranslationAndParent) {
  const WorldCase cases[] = {
      {"translation only", {10, 0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {11, 2, 3}},
      {"yaw turns z into x", {10, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, kHalfPi, 0}, {0, 0, 1},
       {12, 0, 0}},
      {"pitch turns z into -y", {0, 5, 0}, {0, 0, 0}, {0, 0, 0}, {kHalfPi, 0, 0}, {0, 0, 1},
       {0, 4, 0}},
      {"roll turns x into y", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, kHalfPi}, {1, 0, 0},
       {0, 1, 0}},
      {"turned parent carries the child", {0, 0, 0}, {0, kHalfPi, 0}, {0, 0, 1}, {0, 0, 0},
       {0, 0, 0}, {1, 0, 0}},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<SceneObject>();
    auto child = std::make_shared<SceneObject>();
    parent->addChild(child);
    parent->setPosition(c.parentPosition);
    parent->setRotation(c.parentRotation);
    child->setPosition(c.childPosition);
    child->setRotation(c.childRotation);
    const Matrix4 identity;
    // Only the parent is updated, so the child's matrix is right only if the update recurses with
    // the parent's new world matrix.
    parent->updateWorldMatrix(&identity);
    Vector4 world;
    child->localToWorld(&world, c.localPoint);
    expectNear(world, c.expectedWorldPoint);
  }
}

TEST(SceneObjectWorld, WithoutRotationTheWorldIsExactlyTranslationTimesParent) {
  SceneObject object;
  object.setPosition(1.5f, -2.25f, 3.0f);
  // The parent is rotated as well as moved, so multiplying the two factors in the other order
  // would give a different matrix and fail the comparison, which has no tolerance.
  const Matrix4 parent = matrixMultiply(matrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f),
                                        matrixTranslation(4.0f, 5.0f, 6.0f));
  object.updateWorldMatrix(&parent);
  EXPECT_EQ(*object.getWorld(), matrixMultiply(matrixTranslation(1.5f, -2.25f, 3.0f), parent));
}

TEST(SceneObjectWorld, DirectionToWorldIgnoresThePosition) {
  SceneObject object;
  object.setPosition(7, 8, 9);
  object.setRotation(0, kHalfPi, 0);
  object.updateWorldMatrix(nullptr);
  Vector4 forward;
  // The input has w = 1, which in a full point transform would add the position (7, 8, 9). The
  // result (1, 0, 0) shows that only the rotation is applied.
  object.directionToWorld(&forward, Vector4(0, 0, 1, 1));
  expectNear(forward, Vector4(1, 0, 0));
  expectNear(object.getWorldPosition(), Vector4(7, 8, 9));
}

TEST(SceneObjectWorld, ProvisionalBoxIsTheTwoTransformedCorners) {
  SceneObject object;
  object.setLocalBox(Vector4(-1, -1, -2), Vector4(1, 1, 2));
  object.setPosition(3, 0, 0);
  object.setRotation(0, kHalfPi, 0);  // turns the corners, so min is no longer the minimum
  object.updateWorldMatrix(nullptr);
  // The local minimum (-1, -1, -2) turns to (-2, -1, 1) and moves by 3 in x to (1, -1, 1). Its z
  // is now above that of the other corner, so callers can't assume min <= max on each axis.
  expectNear(object.getWorldBoxMin(), Vector4(1, -1, 1));
  expectNear(object.getWorldBoxMax(), Vector4(5, 1, -1));
}

TEST(SceneObjectHierarchy, AddChildKeepsTheOldParentsEntry) {
  auto first = std::make_shared<SceneObject>();
  auto second = std::make_shared<SceneObject>();
  auto child = std::make_shared<SceneObject>();
  EXPECT_EQ(first->addChild(child), 0u);
  EXPECT_EQ(second->addChildFront(child), 0u);
  EXPECT_EQ(child->getParent(), second.get());
  // The first parent still lists the child although the child's pointer names the second, so an
  // object can stand in two lists with one parent.
  EXPECT_EQ(first->getChildren().size(), 1u);
}

TEST(SceneObjectHierarchy, RemoveChildErasesEveryEntryAndLeavesTheParent) {
  auto parent = std::make_shared<SceneObject>();
  auto twice = std::make_shared<SceneObject>();
  auto other = std::make_shared<SceneObject>();
  auto stranger = std::make_shared<SceneObject>();
  parent->addChild(twice);
  parent->addChild(other);
  parent->addChild(twice);
  parent->removeChild(stranger);
  EXPECT_EQ(parent->getChildren().size(), 3u);
  parent->removeChild(twice);
  ASSERT_EQ(parent->getChildren().size(), 1u);
  EXPECT_EQ(parent->getChildren()[0], other);
  // The parent pointer outlives the list entry, so a non-null getParent is no proof that the
  // parent still lists the object.
  EXPECT_EQ(twice->getParent(), parent.get());

  parent->addChild(twice);
  parent->addChild(twice);
  parent->removeChildAt(7);  // out of range: nothing
  EXPECT_EQ(parent->getChildren().size(), 3u);
  // The list is now other, twice, twice. Index 2 picks the object, and both of its entries go,
  // which leaves one child instead of two.
  parent->removeChildAt(2);
  EXPECT_EQ(parent->getChildren().size(), 1u);
}

TEST(SceneObjectHierarchy, UpdateClearsPickedButSkipsFrozenSubtrees) {
  auto root = std::make_shared<SceneObject>();
  auto frozen = std::make_shared<SceneObject>();
  auto below = std::make_shared<SceneObject>();
  auto free = std::make_shared<SceneObject>();
  root->addChild(frozen);
  frozen->addChild(below);
  root->addChild(free);
  // Every mark starts as true, so one that is still set after the update shows that the object was
  // not visited.
  for (SceneObject* o : {root.get(), frozen.get(), below.get(), free.get()}) o->setPicked(true);
  frozen->setFrozenFlag(true);  // the flag alone: its child is skipped with it
  root->update(0.01f);
  EXPECT_FALSE(root->isPicked());
  EXPECT_FALSE(free->isPicked());
  EXPECT_TRUE(frozen->isPicked());
  EXPECT_TRUE(below->isPicked());
}

TEST(SceneObjectHierarchy, FreezingKeepsTheSubtreesMatricesUntilUnfrozen) {
  auto root = std::make_shared<SceneObject>();
  auto a = std::make_shared<SceneObject>();
  auto b = std::make_shared<SceneObject>();
  root->addChild(a);
  a->addChild(b);
  a->setPosition(1, 0, 0);
  b->setPosition(0, 1, 0);
  root->updateWorldMatrix(nullptr);
  a->setFrozen(true);
  EXPECT_TRUE(b->isFrozen());
  // Moves made while frozen change the stored positions but not the matrices, so b stays at (1, 1,
  // 0). After unfreezing, the positions (11, 0, 0) and (0, 11, 0) take effect together and give
  // (11, 11, 0).
  a->moveBy(10, 0, 0);
  b->moveBy(0, 10, 0);
  root->updateWorldMatrix(nullptr);
  expectNear(b->getWorldPosition(), Vector4(1, 1, 0));
  a->setFrozen(false);
  EXPECT_FALSE(b->isFrozen());
  root->updateWorldMatrix(nullptr);
  expectNear(b->getWorldPosition(), Vector4(11, 11, 0));
}

TEST(SceneObjectHierarchy, SetVisibleReachesEveryDescendant) {
  auto root = std::make_shared<SceneObject>();
  auto a = std::make_shared<SceneObject>();
  auto b = std::make_shared<SceneObject>();
  root->addChild(a);
  a->addChild(b);
  root->setVisible(false);
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
}

TEST(SceneObjectKill, SchedulesDescendantsInPostOrderAndTheObjectLast) {
  test::TestScene scene;
  SceneObject* a = scene.createObject(1, false);
  SceneObject* a1 = scene.createObject(1, a, false);
  SceneObject* a1x = scene.createObject(1, a1, false);
  SceneObject* a2 = scene.createObject(1, a, false);
  SceneObject* b = scene.createObject(1, false);
  a->kill();
  a->kill();  // a second kill schedules nothing more
  std::vector<SceneObject*> order;
  // The order is read before the purge, since the raw pointers to removed objects must not be
  // relied on afterwards. Children come before their parent and siblings in list order, so a1x and
  // a1 precede a2, and a is last.
  for (SceneObject* r : scene.getRemovals()) order.push_back(r);
  EXPECT_EQ(order, (std::vector<SceneObject*>{a1x, a1, a2, a}));
  scene.purgeRemoved();
  ASSERT_EQ(scene.getAllObjects().size(), 1u);
  EXPECT_EQ(scene.getAllObjects()[0].get(), b);
  EXPECT_EQ(scene.getRootObject().getChildren().size(), 1u);
}

TEST(SceneObjectRenderer, RemoveRendererDropsItFromTheScene) {
  test::TestScene scene;
  SceneObject* object = scene.createObject(1, true);
  ASSERT_TRUE(object->hasRenderer());
  EXPECT_EQ(scene.getRenderers().size(), 1u);
  object->removeRenderer();
  EXPECT_FALSE(object->hasRenderer());
  EXPECT_EQ(object->getRenderer(), nullptr);
  EXPECT_TRUE(scene.getRenderers().empty());
  object->removeRenderer();  // none attached: nothing
}

}  // namespace
}  // namespace arbolux
