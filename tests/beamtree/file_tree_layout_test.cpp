// The layout of the file tree, made on an explicit stack, is that of a
// plain recursion over the tree by the same steps, to the bit: the same slot
// and footprint for every entry, on hand-made trees with the awkward cases
// (empty and childless folders, zero sizes, sizes beyond the float's
// precision) and on a generated tree of random sizes. (The beams built from
// the footprints are held to plain scene objects: tests/load/shown_beams_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "beamtree/layout.h"
#include "beamtree/layout_walk.h"
#include "tests/support/tree_builder.h"
#include "tree/file_tree_handle.h"

namespace arbolux {
namespace {

using fixtures::Entry;
using fixtures::file;
using fixtures::folder;

Entry randomTree(std::mt19937& random, int depth) {
  std::vector<Entry> entries;
  const int files = static_cast<int>(random() % 6);
  const int folders = depth < 5 ? static_cast<int>(random() % 4) : 0;
  for (int i = 0; i < files + folders; ++i) {
    const std::string name = "e" + std::to_string(i);
    if (static_cast<int>(random() % (files + folders)) < files)
      entries.push_back(
          file(name, random() % 3 == 0 ? 0 : static_cast<int64_t>(std::exp2(random() % 40))));
    else
      entries.push_back(randomTree(random, depth + 1));
  }
  return folder("d", std::move(entries));
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return !std::memcmp(&a, &b, sizeof a);
}

// The tree read through its handle, with rectangles of its own.
struct Reference : FileTreeHandle {
  std::vector<LayoutRect> slots = std::vector<LayoutRect>(tree.size());
  std::vector<LayoutRect> beams = std::vector<LayoutRect>(tree.size());
  LayoutRect& slotRect(Ref i) { return slots[i]; }
  LayoutRect& beamRect(Ref i) { return beams[i]; }
};

// Lays out folder i in its slot, its children one after the other along its
// direction, each sub-folder (across) before the folder's own beams; returns
// the extent of i's beams and of all below it.
LayoutRect layOutRecursively(Reference& r, FileTree::Index i, const LayoutRect& slot,
                             bool alongX) {
  const FileTree& t = r.tree;
  r.slotRect(i) = slot;
  const float unit =
      t.kilobytes(i) > 0 ? alongExtent(slot, alongX) / static_cast<float>(t.kilobytes(i)) : 0.0f;
  float p = alongMin(slot, alongX);
  layout_walk::Children<FileTree::Index> children;
  LayoutRect folders;
  for (FileTree::Index c = i + 1; c < t.end(i); c = t.end(c)) {
    if (children.count++ == 0) children.first = c;
    children.last = c;
    const float w = static_cast<float>(t.kilobytes(c)) * unit;
    const LayoutRect s = alongX ? LayoutRect{p, p + w, slot.minY, slot.maxY}
                                : LayoutRect{slot.minX, slot.maxX, p, p + w};
    p = p + w;
    if (t.isFile(c)) {
      r.slotRect(c) = s;
      continue;
    }
    const LayoutRect extent = layOutRecursively(r, c, s, !alongX);
    if (!children.haveFolder) {
      children.haveFolder = true;
      children.firstFolderExtent = folders = extent;
    } else {
      unite(folders, extent);
    }
  }
  layout_walk::fitBeam(r, i, alongX, children);
  if (t.fileCount(i) > 0) layout_walk::placeFiles(r, i, alongX);
  LayoutRect extent = r.beamRect(i);
  for (FileTree::Index f = i + 1; f < t.firstSubFolder(i); ++f) unite(extent, r.beamRect(f));
  if (children.haveFolder) unite(extent, folders);
  return extent;
}

TEST(FileTreeLayout, IsThatOfARecursionToTheBit) {
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max() / 4096;
  std::mt19937 random(7);
  const std::vector<std::pair<std::string, Entry>> cases = {
      {"files and folders",
       folder("root", {file("F", 1), folder("D", {folder("E", {folder("E1", {file("a", 1)}),
                                                                folder("E2", {file("b", 97)})})}),
                       file("G", 30)})},
      {"degenerate folders",
       folder("root", {file("big", 100), folder("empty", {}),
                       folder("zeros", {file("z1", 0), folder("zsub", {file("z3", 0)})}),
                       folder("filesOnly", {file("f", 10), folder("emptySub", {})})})},
      {"one 10 TiB file", folder("top", {folder("A", {file("a", 292)}),
                                         file("big", int64_t{10} << 30), folder("e", {})})},
      {"beyond the float's precision",
       folder("top", {file("huge", kHuge), folder("tiny", {file("t", 1)}), file("f", 1)})},
      {"a file alone", folder("top", {file("only", 5)})},
      {"random sizes", randomTree(random, 0)},
  };
  for (const auto& [what, entry] : cases) {
    SCOPED_TRACE(what);
    FileTree tree = fixtures::fileTreeOf(entry);
    tree.makeLayoutColumns();
    layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
    Reference reference{{tree}};
    layOutRecursively(reference, 0, kTreeRootSlot, kTreeRootAlongX);
    for (FileTree::Index i = 0; i < tree.size(); ++i) {
      EXPECT_TRUE(sameBits(tree.slotRect(i), reference.slots[i])) << "entry " << i;
      EXPECT_TRUE(sameBits(tree.beamRect(i), reference.beams[i])) << "entry " << i;
    }
  }
}

}  // namespace
}  // namespace arbolux
