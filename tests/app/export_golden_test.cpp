// The export of one small tree built in memory (sums, layout, beams, colours
// and the JSON writer, as the program runs them after a scan) against the
// export checked in as tests/app/golden/small_tree.json. After a deliberate
// change of the layout or the beams, run this test with ARBOLUX_UPDATE_GOLDEN=1
// to write the file anew, and review its diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/beam_random.h"
#include "beamtree/layout.h"
#include "tests/support/tree_builder.h"

namespace {

using fixtures::file;
using fixtures::folder;

const std::string kGoldenPath = std::string(ARBOLUX_SOURCE_DIR) + "/tests/app/golden/small_tree.json";

// Files directly in the root, a folder of files only (no cylinder of its own),
// a tiny folder, a chain of folders that reaches beyond the root's beam, a
// folder without kilobytes and an empty one.
fixtures::Entry smallTree() {
  return folder("root", {
      file("A", 30), file("B", 10),
      folder("D", {file("G", 10), file("H", 10)}),
      folder("D1", {file("d1f", 1)}),
      folder("E", {folder("E1", {file("e1f", 1)}), folder("E2", {file("e2f", 97)})}),
      folder("zeros", {file("z", 0), folder("zsub", {})}),
      folder("empty", {}),
  });
}

std::string exportOf(const fixtures::Entry& entry) {
  arbolux::FileTree tree = fixtures::fileTreeOf(entry);
  arbolux::restartBeamRandom();  // the colours of a fresh program run
  tree.makeLayoutColumns();
  arbolux::layoutSlots(tree, 0, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
  arbolux::buildBeams(tree);
  std::ostringstream out;
  arbolux::writeTreeJson(out, tree);
  return out.str();
}

// The text cut before every node (piece 0: the header, 1: the root, then the
// nodes in pre-order), so that a mismatch names the first node that differs.
std::vector<std::string> nodesOf(const std::string& json) {
  std::vector<std::string> nodes;
  size_t start = 0;
  for (size_t at; (at = json.find("{\"name\":", start + 1)) != std::string::npos; start = at)
    nodes.push_back(json.substr(start, at - start));
  nodes.push_back(json.substr(start));
  return nodes;
}

TEST(ExportGolden, SmallTreeMatchesTheCheckedInExport) {
  const std::string json = exportOf(smallTree());
  if (std::getenv("ARBOLUX_UPDATE_GOLDEN")) {
    std::ofstream(kGoldenPath, std::ios::binary) << json;
    GTEST_SKIP() << "wrote " << kGoldenPath;
  }
  std::ifstream in(kGoldenPath, std::ios::binary);
  ASSERT_TRUE(in) << kGoldenPath;
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> got = nodesOf(json), want = nodesOf(golden);
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    ASSERT_EQ(got[i], want[i]) << "piece " << i;
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(json, golden);
}

}  // namespace
