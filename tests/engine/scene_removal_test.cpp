// The batched removal at the end of a frame against taking the scheduled
// objects out one by one, on random hierarchies with the odd cases: objects
// listed twice, moved to a second parent, shared or null renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

using test::TestScene;
using test::reaches;

int tagOf(const SceneObject* object) { return static_cast<int>(object->getPosition().x); }


void buildRandomScene(TestScene& scene, unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 60; ++i) {
    SceneObject* parent = objects.empty() || pick(4) == 0 ? &scene.getRootObject()
                                                          : objects[pick(objects.size())];
    SceneObject* object = scene.createObject(1, parent, pick(3) != 0);
    object->setPosition(static_cast<float>(i), 0, 0);
    if (object->getRenderer()) object->getRenderer()->setId(100 + i);
    objects.push_back(object);
  }
  for (int i = 0; i < 25; ++i) {
    const std::shared_ptr<SceneObject> object = scene.sharedReferenceOf(objects[pick(60)]);
    switch (pick(5)) {
      case 0: object->getParent()->addChild(object); break;  // listed twice
      case 1: {  // moved on without leaving the first parent's list
        SceneObject* other = objects[pick(60)];
        if (!reaches(object.get(), other)) other->addChild(object);
        break;
      }
      case 2: scene.addObject(object); break;
      case 3: {  // shares another object's renderer
        const auto shared = objects[pick(60)]->getRenderer();
        if (shared) {
          object->setRenderer(shared);
          scene.addRenderer(shared);
        }
        break;
      }
      default: object->setRenderer(nullptr); break;
    }
  }
  for (int i = 0; i < 12; ++i) {
    SceneObject* object = objects[pick(60)];
    if (pick(3) == 0) {
      scene.scheduleRemoval(object);
    } else {
      object->kill();
    }
  }
}

void purgeOneByOne(TestScene& scene) {
  std::vector<std::shared_ptr<SceneObject>> held;  // until the removals are forgotten
  for (SceneObject* object : scene.removals_) held.push_back(scene.sharedReferenceOf(object));
  for (const auto& removed : held) {
    if (removed->getParent()) removed->getParent()->removeChild(removed);
    if (removed->hasRenderer()) scene.dropRenderer(removed->getRenderer().get());
    const auto it = std::find(scene.allObjects_.begin(), scene.allObjects_.end(), removed);
    scene.allObjects_.erase(it);
  }
  scene.forgetRemovals();
}

// Tags of allObjects, of renderers (their ids, -1 for null) and of every
// listed object's and the root's children.
std::vector<std::vector<int>> snapshot(TestScene& scene) {
  std::vector<std::vector<int>> lists;
  std::vector<int> all, renderers, roots;
  for (const auto& o : scene.getAllObjects()) all.push_back(tagOf(o.get()));
  for (const auto& r : scene.getRenderers()) renderers.push_back(r ? r->getId() : -1);
  for (const auto& c : scene.getRootObject().getChildren()) roots.push_back(tagOf(c.get()));
  lists = {all, renderers, roots};
  for (const auto& o : scene.getAllObjects()) {
    std::vector<int> children{tagOf(o.get())};
    for (const auto& c : o->getChildren()) children.push_back(tagOf(c.get()));
    lists.push_back(children);
  }
  return lists;
}

TEST(ScenePurge, GivesTheResultOfRemovingOneByOne) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    TestScene batched, single;
    buildRandomScene(batched, seed);
    buildRandomScene(single, seed);
    ASSERT_EQ(snapshot(batched), snapshot(single));
    ASSERT_FALSE(batched.getRemovals().empty());
    batched.purgeRemoved();
    purgeOneByOne(single);
    EXPECT_EQ(snapshot(batched), snapshot(single));
    EXPECT_TRUE(batched.getRemovals().empty());
    std::map<const SceneObject*, uint32_t> entries;
    for (const auto& o : batched.getAllObjects()) ++entries[o.get()];
    for (const auto& [object, count] : entries) EXPECT_EQ(object->sceneListCount, count);
  }
}

// removeChild leaves the child's parent pointer; once that parent is gone,
// removing the child must not read it.
TEST(ScenePurge, AChildWhoseFormerParentIsGoneIsRemoved) {
  TestScene scene;
  SceneObject* parent = scene.createObject(1, false);
  SceneObject* child = scene.createObject(1, parent, false);
  parent->removeChild(scene.sharedReferenceOf(child));
  parent->kill();
  scene.purgeRemoved();  // the parent goes
  child->kill();
  scene.purgeRemoved();
  EXPECT_TRUE(scene.getAllObjects().empty());
  EXPECT_TRUE(scene.getRootObject().getChildren().empty());
}

}  // namespace
}  // namespace arbolux

namespace arbolux {
namespace {

// A root-level object with two children, made outside and adopted last,
// with renderers on all but the last child.
std::vector<std::shared_ptr<SceneObject>> adoptedTriple(TestScene& scene, int tag) {
  auto top = std::make_shared<SceneObject>(), a = std::make_shared<SceneObject>(),
       b = std::make_shared<SceneObject>();
  top->setPosition(static_cast<float>(tag), 0.0f, 0.0f);
  a->setPosition(static_cast<float>(tag + 1), 0.0f, 0.0f);
  b->setPosition(static_cast<float>(tag + 2), 0.0f, 0.0f);
  top->addChild(a);
  top->addChild(b);
  scene.adoptObject(top, &scene.getRootObject(), true);
  scene.adoptObject(a, nullptr, true);
  scene.adoptObject(b, nullptr, false);
  return {top, a, b};
}

// Objects that joined last leave as if they had never joined, at once, and
// move to the caller; objects that are not such are refused, and the scene
// stays as it was (also after a check that failed midway).
TEST(SceneTakeBack, GivesBackTheObjectsThatJoinedLastAndRefusesOthers) {
  TestScene scene;
  buildRandomScene(scene, 7);
  scene.purgeRemoved();
  const auto before = snapshot(scene);
  const std::vector<std::shared_ptr<SceneObject>> triple = adoptedTriple(scene, 900);
  std::vector<std::shared_ptr<SceneObject>> objects;
  std::vector<std::shared_ptr<Renderer>> renderers;
  ASSERT_TRUE(scene.takeBackLastObjects(3, &objects, &renderers));
  EXPECT_EQ(snapshot(scene), before);
  EXPECT_EQ(objects, triple);
  ASSERT_EQ(renderers.size(), 2u);
  EXPECT_EQ(renderers[0], triple[0]->getRenderer());
  EXPECT_EQ(renderers[1], triple[1]->getRenderer());
  for (const auto& object : triple) {
    EXPECT_EQ(object->getScene(), nullptr);
    EXPECT_EQ(object->sceneListCount, 0u);
  }
  EXPECT_EQ(triple[0]->getParent(), nullptr);
  EXPECT_EQ(triple[1]->getParent(), triple[0].get()) << "links inside stay";

  struct Refusal {
    const char* name;
    std::function<void(TestScene&, const std::vector<std::shared_ptr<SceneObject>>&)> spoil;
  };
  const Refusal refusals[] = {
      {"listed twice",
       [](TestScene& s, const auto& t) {
         s.allObjects_.insert(s.allObjects_.begin(), t[1]);  // once more, before the others
         ++t[1]->sceneListCount;
       }},
      {"scheduled", [](TestScene& s, const auto& t) { s.scheduleRemoval(t[1].get()); }},
      {"a renderer after theirs",
       [](TestScene& s, const auto&) { s.addRenderer(std::make_shared<MeshRenderer>()); }},
  };
  for (const Refusal& refusal : refusals) {
    TestScene spoiled;
    buildRandomScene(spoiled, 7);
    spoiled.purgeRemoved();
    const auto added = adoptedTriple(spoiled, 900);
    refusal.spoil(spoiled, added);
    const auto state = snapshot(spoiled);
    std::vector<uint32_t> counts;
    for (const auto& object : added) counts.push_back(object->sceneListCount);
    objects.clear();
    renderers.clear();
    EXPECT_FALSE(spoiled.takeBackLastObjects(3, &objects, &renderers)) << refusal.name;
    EXPECT_EQ(snapshot(spoiled), state) << refusal.name;
    for (size_t i = 0; i < added.size(); ++i) {
      EXPECT_EQ(added[i]->sceneListCount, counts[i]) << refusal.name << " " << i;
      EXPECT_EQ(added[i]->getScene(), &spoiled) << refusal.name << " " << i;
    }
    EXPECT_TRUE(objects.empty() && renderers.empty()) << refusal.name;
  }
}

}  // namespace
}  // namespace arbolux
