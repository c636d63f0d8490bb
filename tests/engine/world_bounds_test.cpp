// World boxes from the eight local corners, and the box object's mesh.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/box_object.h"
#include "render/mesh.h"

namespace arbolux {
namespace {

// The w component is not compared. A tolerance of 0.0f asks for equal values, since EXPECT_NEAR
// passes only when the difference is at most the tolerance.
void expectNear(const Vector4& actual, const Vector4& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One row of the table: a local box, where its object stands and how it is turned, and the world
// box that must come out. The tolerance is set per row because a turn brings rounding, while a
// plain shift by whole numbers is exact.
struct BoundsCase {
  const char* name;
  Vector4 localMin, localMax, position, rotation;
  Vector4 expectedMin, expectedMax;
  float tolerance;
};

// In the pitched row the beam's long z side (-2 to 2) swings into y and its y side (-1 to 1) into
// z, so the box becomes 4 high and 2 deep. The angle falls about 5e-5 short of a quarter turn,
// hence the 1e-3 tolerance. In the last row all eight corners fall on one point, so the turn
// leaves only the position.
TEST(WorldBounds, TheBoxIsTakenAroundTheTransformedCorners) {
  const BoundsCase cases[] = {
      {"beam at (3, 0, 0)", {-1, -1, -2}, {1, 1, 2}, {3, 0, 0}, {0, 0, 0}, {2, -1, -2},
       {4, 1, 2}, 0.0f},
      {"the same beam pitched", {-1, -1, -2}, {1, 1, 2}, {3, 0, 0}, {-1.57075f, 0, 0},
       {2, -2, -1}, {4, 2, 1}, 1e-3f},
      {"no local box: a point at the origin", {0, 0, 0}, {0, 0, 0}, {5, 6, 7}, {0, 0.5f, 0},
       {5, 6, 7}, {5, 6, 7}, 1e-5f},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject beam;
    beam.setLocalBox(c.localMin, c.localMax);
    beam.setPosition(c.position);
    beam.setRotation(c.rotation);
    // The matrix has to be made first, because the bounds are the local corners taken through it.
    // The null argument means that no parent matrix is applied.
    beam.updateWorldMatrix(nullptr);
    beam.updateWorldBounds();
    expectNear(beam.getWorldBoxMin(), c.expectedMin, c.tolerance);
    expectNear(beam.getWorldBoxMax(), c.expectedMax, c.tolerance);
  }
}

TEST(WorldBounds, CornersAreKeptInWorldSpaceInTheirOrder) {
  SceneObject object;
  object.setLocalBox(Vector4(0, 0, 0), Vector4(1, 2, 3));
  object.setPosition(10, 20, 30);
  object.updateWorldMatrix(nullptr);
  object.updateWorldBounds();
  // The four corners at the lower y come first, going round as min, +x, +x+z, +z; the next four
  // repeat that round at the upper y, so corner i + 4 lies straight above corner i.
  const Vector4 expected[8] = {{10, 20, 30}, {11, 20, 30}, {11, 20, 33}, {10, 20, 33},
                               {10, 22, 30}, {11, 22, 30}, {11, 22, 33}, {10, 22, 33}};
  Vector4 corners[8];
  object.worldBoxCorners(corners);
  for (int i = 0; i < 8; ++i) expectNear(corners[i], expected[i], 0.0f);
}

// Exact float equality is meant here: worldBoxCorners has to give the very bits that localToWorld
// gives for the same corner, w included, under two nested rotations where a different order of
// arithmetic would show in the last digits.
TEST(WorldBounds, CornersAreTheLocalCornersThroughLocalToWorldBitForBit) {
  auto parent = std::make_shared<SceneObject>();
  auto object = std::make_shared<SceneObject>();
  parent->addChild(object);
  parent->setRotation(0.3f, -1.1f, 0.7f);
  parent->setPosition(-3.5f, 2.25f, 9.0f);
  object->setRotation(1.3f, 0.2f, -0.4f);
  object->setPosition(0.1f, 0.2f, 0.3f);
  object->setLocalBox(Vector4(-0.7f, -1.3f, -2.9f), Vector4(0.6f, 1.7f, 3.1f));
  // Called on the parent alone, this also makes the child's matrix and leaves a provisional box in
  // the child, whose minimum is just the local minimum corner taken to world space. The two checks
  // below must come before the bounds walk replaces it.
  parent->updateWorldMatrix(nullptr);
  Vector4 provisional;
  object->localToWorld(&provisional, object->getLocalBoxMin());
  EXPECT_EQ(object->worldBoxMin.x, provisional.x);
  EXPECT_EQ(object->worldBoxMin.z, provisional.z);
  parent->updateWorldBounds();
  const Vector4& a = object->getLocalBoxMin();
  const Vector4& b = object->getLocalBoxMax();
  const Vector4 local[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z},
                            {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  Vector4 corners[8];
  object->worldBoxCorners(corners);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    Vector4 expected;
    object->localToWorld(&expected, local[i]);
    EXPECT_EQ(corners[i].x, expected.x);
    EXPECT_EQ(corners[i].y, expected.y);
    EXPECT_EQ(corners[i].z, expected.z);
    EXPECT_EQ(corners[i].w, expected.w);
    // After the bounds walk the box must enclose each turned corner. One side of the minimum and
    // one of the maximum are sampled.
    EXPECT_LE(object->worldBoxMin.y, expected.y);
    EXPECT_GE(object->worldBoxMax.x, expected.x);
  }
}

// A quarter turn about y takes the local corner (-1, -1, -2) to (-2, -1, 1). The hidden child
// keeps that as its minimum, although the real minimum z is -1, as the shown child with the same
// box proves. A provisional minimum is therefore not a lower bound. The folder's own box stays a
// point at the origin: boxes of children do not widen it.
TEST(WorldBounds, HiddenChildrenKeepTheirProvisionalBoxAndNothingIsMerged) {
  auto folder = std::make_shared<SceneObject>();
  auto hidden = std::make_shared<SceneObject>();
  auto shown = std::make_shared<SceneObject>();
  folder->addChild(hidden);
  folder->addChild(shown);
  for (SceneObject* o : {hidden.get(), shown.get()}) {
    o->setLocalBox(Vector4(-1, -1, -2), Vector4(1, 1, 2));
    o->setRotation(0, 1.5707964f, 0);
  }
  hidden->setVisibleFlag(false);
  folder->updateWorldMatrix(nullptr);
  folder->updateWorldBounds();
  expectNear(hidden->getWorldBoxMin(), Vector4(-2, -1, 1), 1e-5f);  // the turned min corner
  expectNear(shown->getWorldBoxMin(), Vector4(-2, -1, -1), 1e-5f);
  expectNear(shown->getWorldBoxMax(), Vector4(2, 1, 1), 1e-5f);
  expectNear(folder->getWorldBoxMin(), Vector4(0, 0, 0), 0.0f);
  expectNear(folder->getWorldBoxMax(), Vector4(0, 0, 0), 0.0f);
}

// What the render list judges an object on: the exact box also where the
// bounds walk left the provisional one, made then without storing it.
TEST(WorldBounds, TheExactBoxOfAHiddenChildIsMadeWithoutBeingStored) {
  auto top = std::make_shared<SceneObject>();
  auto folder = std::make_shared<SceneObject>();
  auto child = std::make_shared<SceneObject>();
  top->addChild(folder);
  folder->addChild(child);
  child->setLocalBox(Vector4(-1, -1, -2), Vector4(1, 1, 2));
  child->setPosition(3, 0, 0);
  child->setRotation(0, 1.5707964f, 0);
  // The child itself stays visible; hiding its parent is enough for the bounds walk to miss it,
  // while its world matrix is still made.
  folder->setVisibleFlag(false);  // the walk from the top passes it by
  top->updateWorldMatricesAndBounds(nullptr);
  EXPECT_FALSE(child->isWorldBoxExact());
  // A copy, so that the later comparison would notice if exactWorldBox wrote to the object.
  const Vector4 provisional = child->getWorldBoxMin();
  Vector4 lo, hi;
  child->exactWorldBox(&lo, &hi);
  expectNear(child->getWorldBoxMin(), provisional, 0.0f);  // nothing stored
  // Starting at the child gets past the hidden folder, which only stops walks coming from above.
  child->updateWorldBounds();  // the walk from the child itself
  EXPECT_TRUE(child->isWorldBoxExact());
  expectNear(lo, child->getWorldBoxMin(), 0.0f);
  expectNear(hi, child->getWorldBoxMax(), 0.0f);
  // From position (3, 0, 0) the turned beam reaches 2 along x and 1 along z, giving (1, -1, -1).
  // The provisional minimum would have z = 1, so this line tells the two boxes apart.
  expectNear(lo, Vector4(1, -1, -1), 1e-5f);
  Vector4 storedLo, storedHi;
  child->exactWorldBox(&storedLo, &storedHi);
  expectNear(storedLo, child->getWorldBoxMin(), 0.0f);
  expectNear(storedHi, child->getWorldBoxMax(), 0.0f);
}

// The mesh has its full counts from construction, yet it is not reported ready until setBoxSize
// has filled it. A half extent of 2 is there before any size is given.
TEST(BoxObject, IsAnUnfilledPositionOnlyMeshUntilSized) {
  BoxObject box;
  ASSERT_NE(box.mesh, nullptr);
  EXPECT_EQ(box.mesh->numVertices(), 8u);
  EXPECT_EQ(box.mesh->numFaces(), 12u);
  EXPECT_EQ(box.mesh->fvf(), static_cast<uint32_t>(FVF_XYZ));
  EXPECT_EQ(box.materialCount(), 0u);
  EXPECT_FALSE(box.isMeshReady());
  EXPECT_EQ(box.halfExtents.x, 2.0f);
}

// The arguments are full edge lengths: 2, 4, 6 give half extents of 1, 2, 3, and the vertices lie
// at plus and minus those.
TEST(BoxObject, SetBoxSizeWritesTheVertexTableAndTheTriangles) {
  BoxObject box;
  box.setBoxSize(2, 4, 6);
  EXPECT_TRUE(box.isMeshReady());
  EXPECT_EQ(box.halfExtents.z, 3.0f);
  auto* mesh = dynamic_cast<BufferMesh*>(box.mesh.get());
  ASSERT_NE(mesh, nullptr);
  // The expected triangles are 16-bit values, so the byte comparison below only makes sense for a
  // mesh with 16-bit indices.
  ASSERT_FALSE(mesh->uses32BitIndices());
  const float expected[8][3] = {{-1, -2, 3}, {-1, -2, -3}, {1, -2, -3}, {1, -2, 3},
                                {-1, 2, 3},  {-1, 2, -3},  {1, 2, -3},  {1, 2, 3}};
  // Checked with ASSERT before memcmp, which would otherwise read past a shorter buffer. The same
  // holds for the index bytes.
  ASSERT_EQ(mesh->vertexBytes().size(), sizeof(expected));
  EXPECT_EQ(std::memcmp(mesh->vertexBytes().data(), expected, sizeof(expected)), 0);
  // Two triangles a side, in the order -y, +y, -z, +z, -x, +x. Each is wound so that the cross
  // product of its edges points out of the box; swapping two indices would turn a face inside out.
  const uint16_t triangles[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 1, 5, 6, 1, 6, 2,
                                  0, 7, 4, 0, 3, 7, 0, 4, 1, 5, 1, 4, 7, 3, 2, 7, 2, 6};
  ASSERT_EQ(mesh->indexBytes().size(), sizeof(triangles));
  EXPECT_EQ(std::memcmp(mesh->indexBytes().data(), triangles, sizeof(triangles)), 0);
}

}  // namespace
}  // namespace arbolux
