/*
 * Checks generated cylinder meshes, plain buffer meshes and the measuring of bounding boxes. The
 * shape tests build a mesh, lock its buffers, copy or measure the contents, unlock, and judge what
 * they got. Two parameterised fixtures run them over lists of radii, lengths and tessellations.
 * The long box test ties the box computed from a shape alone to the one read from the vertices, so
 * a change in how vertices are generated must be matched in cylinderBoundingBox.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "render/mesh.h"

namespace arbolux {
namespace {

struct CylinderCase {
  float radius1, radius2, length;
  uint32_t slices, stacks;
};

void PrintTo(const CylinderCase& c, std::ostream* os) {
  *os << "r " << c.radius1 << ".." << c.radius2 << " length " << c.length << " slices " << c.slices
      << " stacks " << c.stacks;
}

class CylinderShape : public ::testing::TestWithParam<CylinderCase> {};

// Mirrors the buffer's layout, position then normal, six floats making 24 bytes. The copies below
// are raw memcpy, so a field added here or in the mesh's format would shift each vertex after the
// first.
struct Vertex {
  float p[3], n[3];
};

std::vector<Vertex> lockVertices(Mesh& mesh) {
  std::vector<Vertex> out(mesh.numVertices());
  std::memcpy(out.data(), mesh.lockVertexBuffer(0), out.size() * sizeof(Vertex));
  mesh.unlockVertexBuffer();
  return out;
}

std::vector<uint16_t> lockIndices(Mesh& mesh) {
  std::vector<uint16_t> out(mesh.numFaces() * 3);
  std::memcpy(out.data(), mesh.lockIndexBuffer(0), out.size() * sizeof(uint16_t));
  mesh.unlockIndexBuffer();
  return out;
}

TEST_P(CylinderShape, BoundingBoxIsRadiusByHalfLength) {
  const CylinderCase c = GetParam();
  auto mesh = createCylinder(c.radius1, c.radius2, c.length, c.slices, c.stacks);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->bytesPerVertex(), 24u);
  Vector3 lo, hi;
  ASSERT_TRUE(computeBoundingBox(mesh->lockVertexBuffer(0), mesh->numVertices(),
                                 mesh->bytesPerVertex(), &lo, &hi));
  mesh->unlockVertexBuffer();
  // The wider end decides the box in x and y: radii 2 and 1 give -2..2. The axis is z with its
  // middle at the origin, so length 3 spans -1.5..1.5.
  float r = std::fmax(c.radius1, c.radius2);
  // Slices at angle 0 and a quarter turn reach x = r and y = r for a multiple of four slices.
  EXPECT_NEAR(hi.x, r, 1e-5f);
  EXPECT_NEAR(hi.y, r, 1e-5f);
  EXPECT_NEAR(lo.x, -r, 1e-5f);
  EXPECT_NEAR(lo.y, -r, 1e-5f);
  EXPECT_NEAR(lo.z, -c.length / 2, 1e-6f);
  EXPECT_NEAR(hi.z, c.length / 2, 1e-6f);
}

// Welded by position, every edge is shared by exactly two triangles, once in
// each direction (caps and sides have vertices of their own for their normals).
// (Shapes of length 0 are left out: both caps coincide.)
class ClosedCylinder : public CylinderShape {};

TEST_P(ClosedCylinder, SurfaceIsClosed) {
  const CylinderCase c = GetParam();
  auto mesh = createCylinder(c.radius1, c.radius2, c.length, c.slices, c.stacks);
  ASSERT_TRUE(mesh);
  std::vector<Vertex> v = lockVertices(*mesh);
  std::vector<uint16_t> idx = lockIndices(*mesh);
  std::map<std::tuple<long, long, long>, int> welded;
  // Maps a vertex index to the number of its position. Rounding to 1e-4 brings together vertices
  // that differ only in normal or in the last bits, such as the rims of cap and side.
  std::vector<int> weld(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    auto key = std::make_tuple(std::lround(v[i].p[0] * 1e4f), std::lround(v[i].p[1] * 1e4f),
                               std::lround(v[i].p[2] * 1e4f));
    // A new position takes the next free number; for a known one emplace changes nothing and
    // returns the old entry, so both vertices share a number. The size is evaluated before the
    // insertion, which numbers positions from 0 without gaps.
    weld[i] = welded.emplace(key, static_cast<int>(welded.size())).first->second;
  }
  // Keyed by direction: a neighbour of the same winding runs along the shared edge the other way.
  // A hole therefore leaves a reverse edge missing, and a flipped or doubled triangle raises a
  // count to 2.
  std::map<std::pair<int, int>, int> edges;
  for (size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), mesh->numVertices());
    int a = weld[idx[t]], b = weld[idx[t + 1]], d = weld[idx[t + 2]];
    if (a == b || b == d || a == d) continue;  // collapsed at a pointed end
    ++edges[{a, b}];
    ++edges[{b, d}];
    ++edges[{d, a}];
  }
  ASSERT_FALSE(edges.empty());
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
}

// Normals are unit length and point away from the axis (sides) or along it
// (caps); triangles are clockwise seen from outside, so their left-handed
// face normal (b - a) x (c - a) points outwards.
TEST_P(CylinderShape, OutwardNormalsAndClockwiseFaces) {
  const CylinderCase c = GetParam();
  auto mesh = createCylinder(c.radius1, c.radius2, c.length, c.slices, c.stacks);
  ASSERT_TRUE(mesh);
  std::vector<Vertex> v = lockVertices(*mesh);
  std::vector<uint16_t> idx = lockIndices(*mesh);
  for (const Vertex& x : v) {
    float len = std::sqrt(x.n[0] * x.n[0] + x.n[1] * x.n[1] + x.n[2] * x.n[2]);
    EXPECT_NEAR(len, 1.0f, 1e-5f);
    // The origin is the middle of the axis and lies in the convex solid, so position dot normal
    // cannot be negative for an outward normal. With length 0 the caps pass through the origin and
    // the product is 0, hence the tolerance.
    float outward = x.p[0] * x.n[0] + x.p[1] * x.n[1] + x.p[2] * x.n[2];
    EXPECT_GE(outward, -1e-6f);
  }
  int checked = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    const float *a = v[idx[t]].p, *b = v[idx[t + 1]].p, *d = v[idx[t + 2]].p;
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    float area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (area < 1e-7f) continue;  // degenerate where a radius or the length is 0
    float centroid[3] = {(a[0] + b[0] + d[0]) / 3, (a[1] + b[1] + d[1]) / 3,
                         (a[2] + b[2] + d[2]) / 3};
    // Winding is tested twice: strictly against the stored normal of the first corner, then
    // against the centroid seen from the origin, where 0 is allowed for the caps of the flat
    // shape.
    const float* vn = v[idx[t]].n;
    EXPECT_GT(n[0] * vn[0] + n[1] * vn[1] + n[2] * vn[2], 0.0f) << "triangle " << t / 3;
    EXPECT_GE(n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2], -1e-6f);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosedCylinder,
                         ::testing::Values(CylinderCase{1.0f, 1.0f, 4.0f, 16, 2},
                                           CylinderCase{2.0f, 1.0f, 3.0f, 8, 1},
                                           CylinderCase{0.0f, 1.0f, 2.0f, 12, 3}));

// Picks the name by position, so the array has to match the CylinderShape list below in order and
// number; a sixth case would read past the end. GoogleTest wants the names unique and without
// spaces.
std::string shapeName(const ::testing::TestParamInfo<CylinderCase>& info) {
  const char* names[] = {"Beam", "Small", "Tapered", "ZeroLength", "Cone"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Shapes, CylinderShape,
                         ::testing::Values(CylinderCase{1.0f, 1.0f, 4.0f, 16, 2},
                                           CylinderCase{0.25f, 0.25f, 0.5f, 16, 2},
                                           CylinderCase{2.0f, 1.0f, 3.0f, 8, 1},
                                           CylinderCase{0.5f, 0.5f, 0.0f, 16, 2},
                                           CylinderCase{0.0f, 1.0f, 2.0f, 12, 3}),
                         shapeName);

TEST(CylinderMesh, CountsFollowSlicesAndStacks) {
  auto mesh = createCylinder(1, 1, 1, 16, 2);
  ASSERT_TRUE(mesh);
  // Two cap centres, a rim of 16 for each cap and stacks + 1 = 3 side rings: 2 + 16 * 5 = 82. Each
  // stack gives two triangles a slice and each cap one, so there are 16 * 6 = 96 faces.
  EXPECT_EQ(mesh->numVertices(), 2u + 16u * 5u);
  EXPECT_EQ(mesh->numFaces(), 2u * 16u * 3u);
  EXPECT_EQ(mesh->fvf(), uint32_t{FVF_XYZ | FVF_NORMAL});
  EXPECT_EQ(mesh->kind(), Mesh::Kind::Cylinder);
}

TEST(CylinderMesh, InvalidArgumentsGiveNull) {
  // One argument at a time is out of range. In the last call the count would be 2 + 60000 * 5 =
  // 300002 vertices.
  EXPECT_FALSE(createCylinder(1, 1, 1, 2, 2));
  EXPECT_FALSE(createCylinder(1, 1, 1, 16, 0));
  EXPECT_FALSE(createCylinder(-1, 1, 1, 16, 2));
  EXPECT_FALSE(createCylinder(1, 1, -0.5f, 16, 2));
  EXPECT_FALSE(createCylinder(std::nanf(""), 1, 1, 16, 2));
  EXPECT_FALSE(createCylinder(1, 1, 1, 60000, 2));  // more vertices than 16-bit indices reach
}

TEST(BufferMesh, StrideFollowsVertexFormat) {
  // Faces come before vertices in the arguments, so a quad is 2, 4. A position takes 12 bytes and
  // a texture coordinate pair 8, hence strides of 12 and 20.
  auto xyz = createMeshFvf(12, 8, MESH_MANAGED, FVF_XYZ);
  auto quad = createMeshFvf(2, 4, MESH_MANAGED, FVF_XYZ | FVF_TEX1);
  ASSERT_TRUE(xyz && quad);
  EXPECT_EQ(xyz->bytesPerVertex(), 12u);
  EXPECT_EQ(quad->bytesPerVertex(), 20u);
  EXPECT_EQ(quad->kind(), Mesh::Kind::Buffer);
  EXPECT_FALSE(createMeshFvf(0, 4, MESH_MANAGED, FVF_XYZ));
  EXPECT_FALSE(createMeshFvf(2, 0, MESH_MANAGED, FVF_XYZ));
  EXPECT_FALSE(createMeshFvf(2, 4, MESH_MANAGED, FVF_TEX1));  // no position
}

TEST(BufferMesh, LockedDataSurvivesUnlockAndBumpsVersion) {
  auto mesh = createMeshFvf(2, 4, MESH_MANAGED | MESH_32BIT, FVF_XYZ | FVF_TEX1);
  auto& buffer = static_cast<BufferMesh&>(*mesh);
  const float quad[4][5] = {{-1, 1, 0, 0, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}};
  const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
  // Only the difference is checked, so the starting value does not matter; writing each buffer
  // once adds 2 in all.
  uint32_t before = buffer.version();
  std::memcpy(mesh->lockVertexBuffer(0), quad, sizeof quad);
  mesh->unlockVertexBuffer();
  std::memcpy(mesh->lockIndexBuffer(0), indices, sizeof indices);
  mesh->unlockIndexBuffer();
  EXPECT_EQ(buffer.version(), before + 2);
  EXPECT_TRUE(buffer.uses32BitIndices());
  ASSERT_EQ(buffer.vertexBytes().size(), sizeof quad);
  ASSERT_EQ(buffer.indexBytes().size(), sizeof indices);
  EXPECT_EQ(std::memcmp(mesh->lockVertexBuffer(0), quad, sizeof quad), 0);
  EXPECT_EQ(std::memcmp(buffer.indexBytes().data(), indices, sizeof indices), 0);
  Vector3 lo, hi;
  ASSERT_TRUE(computeBoundingBox(buffer.vertexBytes().data(), 4, 20, &lo, &hi));
  EXPECT_EQ(lo.x, -1.0f);
  EXPECT_EQ(hi.y, 1.0f);
  EXPECT_EQ(hi.z, 0.0f);
}

// The box measured without a mesh is the box of the made mesh's vertices, to
// the bit: over radii and lengths of every magnitude, zeros of either sign
// and subnormals (where the vertices' order decides the sign of a zero),
// tapers and other slices, and no box where no mesh is made.
TEST(BoundingBox, OfACylinderIsThatOfItsVerticesToTheBit) {
  std::mt19937 random(5);
  const float special[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), 3e-45f, 1e-40f,
                           std::numeric_limits<float>::min(), 1e-30f, 1e-7f, 0.1f, 0.5f, 1.0f,
                           3.0f, 1e10f, 1e30f, std::numeric_limits<float>::max()};
  std::vector<float> values(std::begin(special), std::end(special));
  while (values.size() < 400) {
    // The mask clears the sign. Drawing raw bits instead of a uniform range makes tiny numbers as
    // frequent as huge ones; infinities and NaN are drawn again.
    uint32_t bits = random() & 0x7FFFFFFFu;  // any finite size, every exponent alike
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_real_distribution<float> layout(0.0f, 20.0f);  // what a layout gives
  for (int i = 0; i < 200; ++i) values.push_back(layout(random));
  const auto expectSame = [](float r1, float r2, float length, uint32_t slices, uint32_t stacks) {
    // The full qualification picks the render type, since plain CylinderShape means the test
    // fixture above. The casts lose nothing for the values passed here, the largest being 60000.
    const ::arbolux::CylinderShape shape{r1, r2, length, static_cast<uint16_t>(slices),
                                         static_cast<uint16_t>(stacks)};
    Vector3 lo, hi;
    const bool measured = cylinderBoundingBox(shape, &lo, &hi);
    auto mesh = createCylinder(r1, r2, length, slices, stacks);
    // A failed ASSERT leaves only this lambda, so the sweep goes on with the next shape. Refusals
    // have to agree too: a box exactly where there is a mesh.
    ASSERT_EQ(measured, mesh != nullptr) << r1 << " " << r2 << " " << length;
    if (!mesh) return;
    Vector3 meshLo, meshHi;
    ASSERT_TRUE(computeBoundingBox(mesh->lockVertexBuffer(0), mesh->numVertices(),
                                   mesh->bytesPerVertex(), &meshLo, &meshHi));
    mesh->unlockVertexBuffer();
    // Bytes are compared because == takes 0.0f and -0.0f as equal.
    EXPECT_EQ(std::memcmp(&lo, &meshLo, sizeof lo), 0) << r1 << " " << r2 << " " << length;
    EXPECT_EQ(std::memcmp(&hi, &meshHi, sizeof hi), 0) << r1 << " " << r2 << " " << length;
  };
  for (float radius : values)
    for (size_t k = 0; k < values.size(); k += 7) expectSame(radius, radius, values[k], 16, 2);
  for (float length : values) {
    expectSame(values[0], values[0], length, 16, 2);
    expectSame(1e-42f, 1e-42f, length, 16, 2);
  }
  // With 3, 6 or 7 slices no vertex lies at some of the quarter turns, so the box cannot simply be
  // taken from the radius.
  for (auto [slices, stacks] : {std::pair{3u, 1u}, {6u, 1u}, {8u, 1u}, {7u, 3u}})
    for (size_t k = 0; k < values.size(); k += 5)
      expectSame(values[k], values[k], 2.0f, slices, stacks);
  // Neighbours in the list become the two radii, the first pair being 0.0f and -0.0f; multiplying
  // the index by 13 fetches the length from elsewhere in the list.
  for (size_t k = 0; k + 1 < values.size(); k += 3)
    expectSame(values[k], values[k + 1], values[(k * 13) % values.size()], 16, 2);  // tapered
  for (float bad : {-1.0f, -1e-30f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    expectSame(bad, bad, 1.0f, 16, 2);
    expectSame(1.0f, 1.0f, bad, 16, 2);
  }
  expectSame(1.0f, 1.0f, 1.0f, 2, 2);
  expectSame(1.0f, 1.0f, 1.0f, 60000, 2);
}

TEST(BoundingBox, NothingToMeasure) {
  // One point is enough for a box, with lo and hi both on it; a count of 0 or a null pointer gives
  // false.
  float p[3] = {1, 2, 3};
  Vector3 lo, hi;
  EXPECT_FALSE(computeBoundingBox(p, 0, 12, &lo, &hi));
  EXPECT_FALSE(computeBoundingBox(nullptr, 1, 12, &lo, &hi));
  ASSERT_TRUE(computeBoundingBox(p, 1, 12, &lo, &hi));
  EXPECT_EQ(lo.z, 3.0f);
  EXPECT_EQ(hi.x, 1.0f);
}

}  // namespace
}  // namespace arbolux
