// What is said of the beams a build could not make: memory as memory, an
// impossible beam by its full path, escaped for the terminal.
#include "app/beams_not_made.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "beamtree/layout.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace {

using fixtures::file;
using fixtures::findNode;
using fixtures::folder;

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

TEST(BeamsNotMade, AllMadeSaysNothing) {
  auto tree = fixtures::buildTree(folder("root", {file("a", 1)}));
  EXPECT_EQ(arbolux::beamsNotMadeText({}, *tree, "/nowhere"), "");
}

TEST(BeamsNotMade, MemoryIsSaidAsMemory) {
  auto tree = fixtures::buildTree(folder("root", {file("a", 1)}));
  arbolux::BeamsNotMade notMade;
  notMade.outOfMemory = 3;
  EXPECT_EQ(arbolux::beamsNotMadeText(notMade, *tree, "/no\nwhere"),
            "arbolux: out of memory while loading /no\\nwhere\n");
}

// A layout of NaN stands in for a beam no cylinder can be: each is named by
// its path below the loaded folder, its control characters escaped, never
// as memory; past the ones listed, how many more.
TEST(BeamsNotMade, AnImpossibleBeamIsNamedByItsPath) {
  fixtures::TempDir tmp;
  const std::string loaded = realPathOf(tmp.path());
  auto tree = fixtures::buildTree(folder("root", {file("b\x1b[31m", 2), folder("s", {file("c", 1)})}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  arbolux::layoutSlots(*tree, {nan, nan, nan, nan}, true);
  const arbolux::BeamsNotMade notMade = arbolux::buildBeamTree(*tree, true);
  EXPECT_EQ(arbolux::beamsNotMadeText(notMade, *tree, tmp.path()),
            "arbolux: could not make the beam of " + loaded + "\n"
            "arbolux: could not make the beam of " + loaded + "/b\\e[31m\n"
            "arbolux: could not make the beam of " + loaded + "/s\n"
            "arbolux: could not make the beam of " + loaded + "/s/c\n");

  std::vector<fixtures::Entry> many;
  for (int i = 0; i < 11; ++i) many.push_back(file("f" + std::to_string(i), 1));
  auto wide = fixtures::buildTree(folder("root", many));
  arbolux::layoutSlots(*wide, {nan, nan, nan, nan}, true);
  const arbolux::BeamsNotMade all = arbolux::buildBeamTree(*wide, true);
  ASSERT_EQ(all.impossible, 12u);
  const std::string text = arbolux::beamsNotMadeText(all, *wide, tmp.path());
  EXPECT_EQ(text.find("out of memory"), std::string::npos) << text;
  EXPECT_NE(text.find("\narbolux: nor the beams of 4 more nodes\n"), std::string::npos) << text;
}

// Counts of two builds add up; the nodes listed stay the first ones.
TEST(BeamsNotMade, CountsAddUp) {
  arbolux::TreeNode a, b;
  arbolux::BeamsNotMade one, two;
  one.outOfMemory = 1;
  one.addImpossible(a);
  two.outOfMemory = 2;
  for (int i = 0; i < 9; ++i) two.addImpossible(b);
  one += two;
  EXPECT_EQ(one.outOfMemory, 3u);
  EXPECT_EQ(one.impossible, 10u);
  EXPECT_EQ(one.count(), 13u);
  EXPECT_EQ(one.firstImpossible[0], &a);
  EXPECT_EQ(one.firstImpossible[arbolux::BeamsNotMade::kListed - 1], &b);
}

}  // namespace
