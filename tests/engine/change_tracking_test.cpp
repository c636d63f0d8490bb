// Change tracking against the full walks: twin scenes get the same random
// edits frame after frame (moves, turns, boxes, objects made and killed,
// reparenting and detaching, freezing and hiding, on subtrees and on single
// objects, meshes made ready or not, picks, renderer ids and null renderers,
// objects listed twice, the camera moving), one redoing what changed, the
// other walking everything; every world matrix, box, corner, flag, the render
// list and what was drawn must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "tests/engine/engine_test_support.h"

namespace arbolux {
namespace {

using test::reaches;

// One random edit, drawn once and applied to both twins.
struct Edit {
  int kind;
  size_t a, b;
  float x, y, z;
  bool flag;
};

constexpr int kEditKinds = 22;

struct Twin {
  explicit Twin(bool full) {
    scene.fullWalks = full;
    scene.init(&host);
    scene.getCamera()->setPosition(0, 0, -30);
    scene.getCamera()->setProjection(matrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 0.1f, 100.0f));
  }

  void make(SceneObject* parent, const Edit& e) {
    auto* object =
        static_cast<MaterialMeshObject*>(scene.createObject(1, parent, !e.flag || e.a % 3));
    object->setPosition(e.x, e.y, e.z);
    if (e.a % 2) object->setRotation(e.z * 0.1f, e.x * 0.1f, 0.0f);
    // Mostly cylinders, a few of them tiny (drawn coarse), some other meshes.
    const float r = e.b % 5 == 0 ? 0.002f : 0.2f + 0.01f * static_cast<float>(e.b % 40);
    object->meshSlot() = e.b % 7 == 0 ? createMeshFvf(1, 3, MESH_MANAGED, FVF_XYZ)
                                      : createCylinder(r, r, 4 * r, 16, 2);
    object->materials.resize(1);
    object->textures.resize(1, nullptr);
    object->setLocalBox(Vector4(-r, -r, -2 * r), Vector4(r, r, 2 * r));
    object->setMeshReady(e.b % 9 != 0);
    objects.push_back(shared(object));
  }

  SceneObject* at(size_t i) {
    return objects.empty() ? nullptr : objects[i % objects.size()].get();
  }
  std::shared_ptr<SceneObject> shared(SceneObject* o) { return scene.sharedReferenceOf(o); }

  void apply(const Edit& e);
  void relink(const Edit& e);

  // The steps of Scene::render, its removal apart: the render list may refer
  // to the renderers of removed objects once they are gone.
  void frame() {
    device.draws.clear();
    scene.updateTimer();
    scene.clearBackground();
    scene.updateObjects();
    scene.updateWorldMatrices();
    scene.buildRenderList();
    scene.applyViewMatrix();
    scene.drawRenderList();
  }
  void endFrame() {
    scene.purgeRemoved();
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const auto& o) { return o->sceneListCount == 0; }),
                  objects.end());
  }

  NullDevice device{320, 240};
  test::FakeHost host{320, 240, &device};
  test::TestScene scene;
  // Held, so that the objects a frame removes can be told apart afterwards.
  std::vector<std::shared_ptr<SceneObject>> objects;
  std::vector<std::shared_ptr<SceneObject>> detached;  // out of every list, kept alive
  struct Doubled {
    std::shared_ptr<SceneObject> object;
    std::weak_ptr<SceneObject> firstParent;
  };
  std::vector<Doubled> doubled;  // listed by a second parent too
};

void Twin::apply(const Edit& e) {
  SceneObject* o = at(e.a);
  if (!o && e.kind != 5) return;
  switch (e.kind) {
    case 0: o->setPosition(e.x, e.y, e.z); break;
    case 1: o->moveBy(e.x * 0.1f, 0.0f, e.z * 0.1f); break;
    case 2: o->setRotation(e.flag ? 0.0f : e.x * 0.2f, e.y * 0.2f, 0.0f); break;
    case 3: o->turnBy(0.0f, e.z * 0.05f, e.x * 0.05f); break;
    case 4:
      o->setLocalBox(Vector4(e.flag ? -1.0f : -0.5f, -1, -std::fabs(e.x)),
                     Vector4(1, std::fabs(e.y), 2));
      break;
    case 5: make(e.flag || !o ? &scene.getRootObject() : o, e); break;
    case 6: o->kill(); break;
    case 7: case 8: case 9: relink(e); break;
    case 10: o->setFrozen(e.flag); break;
    case 11: o->setFrozenFlag(e.flag); break;
    case 12: o->setVisible(e.flag); break;
    case 13: o->setVisibleFlag(e.flag); break;
    case 14: static_cast<MaterialMeshObject*>(o)->setMeshReady(e.flag); break;
    case 15: case 16: o->setPicked(true); break;
    case 17:
      if (o->getRenderer()) o->getRenderer()->setId(e.flag ? 30 : 20 + static_cast<int>(e.b % 3));
      break;
    case 18:
      if (e.flag) o->setRenderer(nullptr);
      if (!e.flag && e.b % 3 == 0) o->removeRenderer();
      break;
    case 19: scene.getCamera()->setPosition(e.x, e.y, -30.0f + e.z); break;
    case 20:
      o->reorderChildren([](auto& children) { std::reverse(children.begin(), children.end()); });
      break;
    default: scene.judgesDetail = e.flag || e.b % 4 != 0; break;
  }
}

// Moves to another parent, leaves every list, comes back from there, or
// (now and then) joins a second list without leaving the first, for a few
// frames.
void Twin::relink(const Edit& e) {
  if (e.kind == 9 && e.flag && !doubled.empty()) {
    const Doubled d = doubled.front();
    doubled.erase(doubled.begin());
    if (const auto first = d.firstParent.lock()) first->removeChild(d.object);
    return;
  }
  SceneObject* other = e.b % 5 == 0 ? &scene.getRootObject() : at(e.b);
  if (e.kind == 9 && !detached.empty()) {
    const auto back = detached[e.b % detached.size()];
    detached.erase(std::find(detached.begin(), detached.end(), back));
    if (!reaches(back.get(), other)) other->addChild(back);
    return;
  }
  const std::shared_ptr<SceneObject> object = shared(at(e.a));
  SceneObject* parent = object->getParent();
  if (reaches(object.get(), other) || object->listings() != 1 || !parent) return;
  if (e.kind == 8 && e.flag && e.x > 6.0f) {
    doubled.push_back({object, shared(parent)});
    other->addChild(object);
    return;
  }
  parent->removeChild(object);
  if (e.kind == 8) {
    detached.push_back(object);
  } else {
    other->addChild(object);
  }
}

// Objects by their place in the twin's list; -1 for none, -2 the scene's own.
struct Tags {
  explicit Tags(Twin& t) : twin(t) {
    for (size_t i = 0; i < t.objects.size(); ++i) {
      index[t.objects[i].get()] = static_cast<int>(i);
      mesh[static_cast<MaterialMeshObject*>(t.objects[i].get())->mesh.get()] = static_cast<int>(i);
    }
    mesh[t.scene.getBoxObject()->mesh.get()] = -3;
  }
  int of(const SceneObject* o) const {
    if (!o) return -1;
    const auto it = index.find(o);
    return it == index.end() ? -2 : it->second;
  }
  std::vector<int> ofList() const {
    std::vector<int> list;
    for (SceneObject* entry : twin.scene.getUsedRenderList())
      list.push_back(of(objectDrawnFor(entry)));
    return list;
  }
  int ofMesh(const Mesh* m) const {
    const auto it = mesh.find(m);
    return it == mesh.end() ? -4 : it->second;
  }
  Twin& twin;
  std::map<const SceneObject*, int> index;
  std::map<const Mesh*, int> mesh;
};

bool sameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

void expectSameObject(const SceneObject& a, const SceneObject& b) {
  EXPECT_TRUE(sameBits(&a.world, &b.world, sizeof(Matrix4)));
  EXPECT_TRUE(sameBits(&a.worldBoxMin, &b.worldBoxMin, sizeof(Vector3)));
  EXPECT_TRUE(sameBits(&a.worldBoxMax, &b.worldBoxMax, sizeof(Vector3)));
  EXPECT_EQ(a.isWorldBoxExact(), b.isWorldBoxExact());
  EXPECT_EQ(a.isPicked(), b.isPicked());
}

void expectSameFrame(Twin& tracked, Twin& full) {
  ASSERT_EQ(tracked.objects.size(), full.objects.size());
  expectSameObject(tracked.scene.getRootObject(), full.scene.getRootObject());
  EXPECT_EQ(tracked.scene.getCamera()->getViewMatrix(), full.scene.getCamera()->getViewMatrix());
  for (size_t i = 0; i < tracked.objects.size(); ++i) {
    SCOPED_TRACE(i);
    expectSameObject(*tracked.objects[i], *full.objects[i]);
  }
  const Tags a(tracked), b(full);
  EXPECT_EQ(a.ofList(), b.ofList());
  ASSERT_EQ(tracked.device.draws.size(), full.device.draws.size());
  for (size_t i = 0; i < tracked.device.draws.size(); ++i) {
    const NullDraw& da = tracked.device.draws[i];
    const NullDraw& db = full.device.draws[i];
    EXPECT_EQ(a.ofMesh(da.mesh), b.ofMesh(db.mesh)) << "draw " << i;
    EXPECT_EQ(da.detail, db.detail) << "draw " << i;
    EXPECT_TRUE(sameBits(&da.world, &db.world, sizeof(Matrix4))) << "draw " << i;
  }
}

Edit randomEdit(std::mt19937& random) {
  auto below = [&random](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  auto coordinate = [&random] {
    return std::uniform_real_distribution<float>(-12.0f, 12.0f)(random);
  };
  Edit e;
  e.kind = static_cast<int>(below(kEditKinds));
  e.a = below(1000);
  e.b = below(1000);
  e.x = coordinate();
  e.y = coordinate();
  e.z = coordinate();
  e.flag = below(2) == 0;
  return e;
}

TEST(ChangeTracking, RandomEditsGiveTheResultsOfTheFullWalks) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    test::ManualCounter counter;
    Twin tracked(false), full(true);
    for (int i = 0; i < 120; ++i) {  // a first tree
      Edit e = randomEdit(random);
      e.kind = 5;
      e.flag = i < 8;
      tracked.apply(e);
      full.apply(e);
    }
    for (int frame = 0; frame < 60; ++frame) {
      SCOPED_TRACE(frame);
      const int edits = frame % 10 == 9 ? 0 : static_cast<int>(random() % 6);  // some steady frames
      for (int i = 0; i < edits; ++i) {
        const Edit e = randomEdit(random);
        tracked.apply(e);
        full.apply(e);
      }
      counter.advance(16);
      tracked.frame();
      full.frame();
      expectSameFrame(tracked, full);
      if (HasFailure()) return;
      tracked.endFrame();
      full.endFrame();
    }
  }
}

}  // namespace
}  // namespace arbolux
