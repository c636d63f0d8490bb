// The planar layout and the beam placement of the file tree on small
// hand-made trees (every value of such trees is pinned by the golden export,
// tests/app/export_golden_test.cpp).
#include "beamtree/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/beamtree/built_tree.h"

namespace arbolux::test {
namespace {

using fixtures::file;
using fixtures::folder;

// The smallest rectangle holding the beams of entry i and of everything below it.
LayoutRect subtreeExtent(const FileTree& t, FileTree::Index i) {
  LayoutRect r = t.beamRect(i);
  for (FileTree::Index e = i + 1; e < t.end(i); ++e) unite(r, t.beamRect(e));
  return r;
}

// Where beams meet their neighbours.
TEST(Layout, BeamsMeetTheirNeighbours) {
  // A file and a chain of folders whose beams reach beyond the root's: the
  // root's beam starts where F's segment must begin so that F ends exactly
  // where D's subtree begins.
  const FileTree fde = builtTree(folder(
      "root", {file("F", 1), folder("D", {folder("E", {folder("E1", {file("e1f", 1)}),
                                                        folder("E2", {file("e2f", 97)})})})}));
  EXPECT_NEAR(fde.beamRect(named(fde, "F")).maxX, subtreeExtent(fde, named(fde, "D")).minX, 1e-5f);
  // Folders only, the first one tiny: D1's beam reaches beyond the root's 95 %
  // and pulls it, by the exact ratio.
  const FileTree d1d2 =
      builtTree(folder("root", {folder("D1", {file("d1f", 1)}), folder("D2", {file("d2f", 99)})}));
  EXPECT_FLOAT_EQ(d1d2.beamRect(0).maxY - d1d2.beamRect(0).minY, 3.5f * 19.0f / 19.435f);
}

// Every value finite, and the left-open cases take their documented values.
TEST(Layout, DegenerateFoldersGetFiniteDefinedBeams) {
  const FileTree t = builtTree(folder(
      "root", {
                  file("big", 100),
                  folder("empty", {}),  // childless
                  folder("zeros", {file("z1", 0), file("z2", 0), folder("zsub", {file("z3", 0)})}),
                  folder("filesOnly", {file("f", 10), folder("emptySub", {})}),  // k = 0
              }));
  for (FileTree::Index i = 0; i < t.size(); ++i) {
    const LayoutRect &slot = t.slotRect(i), &beam = t.beamRect(i);
    for (float v : {slot.minX, slot.maxX, slot.minY, slot.maxY, beam.minX, beam.maxX, beam.minY,
                    beam.maxY, t.beamShift(i), t.beamRadius(i), t.beamLength(i)})
      EXPECT_TRUE(std::isfinite(v)) << t.name(i);
  }
  // A childless folder: its slot shrunk to 95 % along and 35 % across.
  const FileTree::Index empty = named(t, "empty");
  EXPECT_FLOAT_EQ(t.slotRect(empty).maxX - t.slotRect(empty).minX, 0.0f);
  EXPECT_FLOAT_EQ(t.beamRect(empty).minY, -4.75f);
  EXPECT_FLOAT_EQ(t.beamRect(empty).maxY, 4.75f);
  EXPECT_FLOAT_EQ(t.beamRect(empty).minX, t.slotRect(empty).minX);
  // Sub-folders without kilobytes (k = 0) do not lengthen the beam.
  const FileTree::Index filesOnly = named(t, "filesOnly");
  const LayoutRect& slot = t.slotRect(filesOnly);
  EXPECT_FLOAT_EQ(t.beamRect(filesOnly).maxY - t.beamRect(filesOnly).minY,
                  0.95f * (slot.maxY - slot.minY));
  // A folder of size 0 runs along y in a slot of no width; the folder nested
  // in it has a slot of no size at all (the zero divisor of the thickness).
  const LayoutRect& zeros = t.beamRect(named(t, "zeros"));
  EXPECT_FLOAT_EQ(zeros.maxY - zeros.minY, 9.5f);
  EXPECT_FLOAT_EQ(zeros.maxX - zeros.minX, 0.0f);
  const FileTree::Index zsub = named(t, "zsub");
  EXPECT_EQ(t.slotRect(zsub).maxY, t.slotRect(zsub).minY);
  EXPECT_EQ(t.slotRect(zsub).maxX, t.slotRect(zsub).minX);
  EXPECT_EQ(t.beamRect(zsub).maxY - t.beamRect(zsub).minY, 0.0f);
  // Nothing of it is built, its files neither.
  for (const char* name : {"zeros", "z1", "zsub", "z3"}) {
    EXPECT_EQ(t.beamColour(named(t, name)).kind, BeamColour::Kind::none) << name;
    EXPECT_EQ(t.beamRadius(named(t, name)), 0.0f) << name;
  }
}

TEST(Layout, SiblingSlotsAreContiguousRunningSums) {
  std::vector<fixtures::Entry> files;
  for (int kb : {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7})
    files.push_back(file("f" + std::to_string(files.size()), kb));
  const FileTree t = builtTree(folder("root", {folder("inner", files)}));
  const FileTree::Index inner = named(t, "inner");  // laid out along y
  const LayoutRect& slot = t.slotRect(inner);
  float p = slot.minY;
  for (FileTree::Index c = inner + 1; c < t.end(inner); c = t.end(c)) {
    EXPECT_EQ(t.slotRect(c).minY, p);
    EXPECT_EQ(t.slotRect(c).minX, slot.minX);
    EXPECT_EQ(t.slotRect(c).maxX, slot.maxX);
    p = t.slotRect(c).maxY;
  }
  EXPECT_NEAR(p, slot.maxY, 1e-5f);
  // File segments follow each other along the beam, in the tree's order.
  float q = t.beamRect(inner).minY;
  for (FileTree::Index c = inner + 1; c < t.end(inner); c = t.end(c)) {
    EXPECT_EQ(t.beamRect(c).minY, q);
    q = t.beamRect(c).maxY;
  }
  EXPECT_NEAR(q, t.beamRect(inner).maxY, 1e-5f);
}

// The extents the layout computes on the way up are those of the whole subtree.
TEST(Layout, LengtheningUsesTheFirstSubFoldersWholeSubtree) {
  const FileTree t = builtTree(folder(
      "root", {
                  file("x", 3),
                  folder("P", {folder("Q", {file("q", 1), folder("R", {file("r", 2)})}),
                               file("p", 1)}),
                  folder("S", {file("s", 50)}),
              }));
  const float k = 1.0f - 3.0f / 57.0f;
  const LayoutRect extent = subtreeExtent(t, named(t, "P"));
  const float m = std::max(0.95f * 10.0f, t.beamRect(named(t, "S")).maxX);
  EXPECT_FLOAT_EQ(t.beamRect(0).minX, std::min(-9.5f, m - (m - extent.minX) / k));
  EXPECT_FLOAT_EQ(t.beamRect(0).maxX, m);
}

}  // namespace
}  // namespace arbolux::test
