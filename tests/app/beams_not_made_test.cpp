// What is said of the beams a build could not make: an impossible beam by
// its full path, escaped for the terminal.
#include "app/beams_not_made.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::FileTree;
using fixtures::file;
using fixtures::folder;

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

// The entries laid out on a slot of NaN, which stands in for beams no
// cylinder can be, and built.
FileTree impossibleTree(const fixtures::Entry& root) {
  FileTree tree = fixtures::fileTreeOf(root);
  tree.makeLayoutColumns();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  arbolux::layoutSlots(tree, 0, {nan, nan, nan, nan}, true);
  arbolux::buildBeams(tree);
  return tree;
}

TEST(BeamsNotMade, AllMadeSaysNothing) {
  const FileTree tree = fixtures::fileTreeOf(folder("root", {file("a", 1)}));
  EXPECT_EQ(arbolux::beamsNotMadeText({}, tree, "/nowhere"), "");
}

// Each is named by its path below the loaded folder, its control characters
// escaped, never as memory; past the ones listed, how many more.
TEST(BeamsNotMade, AnImpossibleBeamIsNamedByItsPath) {
  fixtures::TempDir tmp;
  const std::string loaded = realPathOf(tmp.path());
  const FileTree tree =
      impossibleTree(folder("root", {file("b\x1b[31m", 2), folder("s", {file("c", 1)})}));
  const arbolux::ImpossibleBeams impossible =
      arbolux::impossibleBeams(tree, 0, arbolux::ImpossibleBeams::kListed);
  EXPECT_EQ(arbolux::beamsNotMadeText(impossible, tree, tmp.path()),
            "arbolux: could not make the beam of " + loaded + "\n"
            "arbolux: could not make the beam of " + loaded + "/b\\e[31m\n"
            "arbolux: could not make the beam of " + loaded + "/s\n"
            "arbolux: could not make the beam of " + loaded + "/s/c\n");

  std::vector<fixtures::Entry> many;
  for (int i = 0; i < 11; ++i) many.push_back(file("f" + std::to_string(i), 1));
  const FileTree wide = impossibleTree(folder("root", many));
  const arbolux::ImpossibleBeams all =
      arbolux::impossibleBeams(wide, 0, arbolux::ImpossibleBeams::kListed);
  ASSERT_EQ(all.count, 12u);
  ASSERT_EQ(all.first.size(), arbolux::ImpossibleBeams::kListed);
  const std::string text = arbolux::beamsNotMadeText(all, wide, tmp.path());
  EXPECT_EQ(text.find("out of memory"), std::string::npos) << text;
  EXPECT_NE(text.find("\narbolux: nor the beams of 4 more nodes\n"), std::string::npos) << text;
}

}  // namespace
