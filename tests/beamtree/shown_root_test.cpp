// Showing a folder of a loaded tree as its root: laid out and built as a
// load of that folder alone would be (its colours kept from the first
// build); the tree's root shown again gives back the load's layout.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "beamtree/beam_materials.h"
#include "beamtree/shown_beam_world.h"
#include "tests/beamtree/built_tree.h"

namespace arbolux::test {
namespace {

using fixtures::file;
using fixtures::folder;

// What a load leaves of an entry below the root shown, colour aside: its
// name, whether it is turned and drawn, every number of its layout and beam,
// and its world matrix.
struct Placed {
  std::string name;
  std::vector<bool> flags;
  std::vector<float> numbers;
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  out << p.name << " [";
  for (float v : p.numbers) out << v << " ";
  return out << "]";
}

void add(std::vector<float>& numbers, const LayoutRect& r) {
  numbers.insert(numbers.end(), {r.minX, r.maxX, r.minY, r.maxY});
}

// Of top's subtree, in the tree's order.
std::vector<Placed> placement(const FileTree& t, FileTree::Index top) {
  std::vector<Placed> out;
  for (FileTree::Index i = top; i < t.end(top); ++i) {
    Placed p{std::string(t.name(i)),
             {t.turned(i), entryDrawn(t, i)},
             {t.beamShift(i), t.beamRadius(i), t.beamLength(i)}};
    add(p.numbers, t.slotRect(i));
    add(p.numbers, t.beamRect(i));
    if (t.kilobytes(t.isFile(i) ? t.parent(i) : i) > 0) {
      for (const auto& row : entryWorld(t, top, i).m) p.numbers.insert(p.numbers.end(), row, row + 4);
    }
    out.push_back(p);
  }
  return out;
}

std::vector<ColorValue> colours(const FileTree& t, FileTree::Index top) {
  std::vector<ColorValue> out;
  for (FileTree::Index i = top; i < t.end(top); ++i)
    out.push_back(beamMaterialOf(t.beamColour(i)).diffuse);
  return out;
}

void show(FileTree& t, FileTree::Index top) {
  layoutSlots(t, top, kTreeRootSlot, kTreeRootAlongX);
  rebuildBeamsAsRoot(t, top);
}

fixtures::Entry subEntry() {
  return folder("sub", {file("c", 5), file("d", 7),
                        folder("deep", {file("e", 3), folder("deeper", {file("g", 2)})}),
                        folder("none", {folder("empty", {})}), folder("filesOnly", {file("h", 4)})});
}
fixtures::Entry treeEntry() {
  return folder("root", {file("a", 30), file("b", 10), subEntry(), folder("other", {file("f", 20)})});
}

TEST(ShownRoot, AFolderIsLaidOutAndBuiltAsALoadOfItAloneKeepingItsColours) {
  FileTree t = builtTree(treeEntry());
  const std::vector<Placed> loaded = placement(t, 0);
  const std::vector<ColorValue> allColours = colours(t, 0);
  const FileTree::Index sub = named(t, "sub");
  const std::vector<ColorValue> subColours = colours(t, sub);

  show(t, sub);
  const FileTree alone = builtTree(subEntry());
  EXPECT_EQ(placement(t, sub), placement(alone, 0));
  EXPECT_EQ(colours(t, sub), subColours);

  // Deeper in, and back at the root: the load's layout again, colours kept.
  show(t, named(t, "deep"));
  show(t, 0);
  EXPECT_EQ(placement(t, 0), loaded);
  EXPECT_EQ(colours(t, 0), allColours);
}

TEST(ShownRoot, AFolderWithoutKilobytesShowsNothing) {
  FileTree t = builtTree(treeEntry());
  const FileTree::Index none = named(t, "none");
  show(t, none);
  const FileTree alone = builtTree(folder("none", {folder("empty", {})}));
  EXPECT_EQ(placement(t, none), placement(alone, 0));
  EXPECT_FALSE(entryDrawn(t, none));
}

}  // namespace
}  // namespace arbolux::test
