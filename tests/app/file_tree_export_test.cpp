// The tree a scene's load makes, and the one an export's load makes, are
// byte for byte the file tree a scan fills and the layout and the build
// make of it: names, sizes, layout, placement, colours, boxes and marks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "app/export_command.h"
#include "beamtree/beam_random.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "load/load_job.h"
#include "tests/support/fixtures.h"
#include "tree/file_tree_builder.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

std::string loadExport(const std::string& dir, LoadBuild build) {
  restartBeamRandom();
  LoadJob job(build);
  job.start(dir);
  EXPECT_EQ(job.poll().result, LoadResult::succeeded) << dir;
  const LoadedTree tree = job.takeTree();
  std::ostringstream out;
  if (!tree.files.empty()) writeTreeJson(out, tree.files);
  return out.str();
}

std::string arraysExport(const std::string& dir) {
  restartBeamRandom();
  FileTreeBuilder builder;
  EXPECT_TRUE(scanDirectory(dir, builder)) << dir;
  FileTree tree = builder.finish();
  tree.makeLayoutColumns();
  layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
  buildBeams(tree);
  std::ostringstream out;
  writeTreeJson(out, tree);
  return out.str();
}

TEST(FileTreeExport, IsTheExportOfEveryLoadByteForByte) {
  fixtures::TempDir dir("arbolux-array-export");
  fixtures::generateTree(dir.path(), 3000);
  // Odd names, empty files and folders, a link.
  const std::string odd = dir / "odd";
  fixtures::makeDir(odd);
  fixtures::makeDir(odd + "/empty");
  fixtures::makeDir(odd + "/deep");
  fixtures::makeDir(odd + "/deep/er");
  for (const std::string name : {"caf\xE9.txt", "\xFF\xFE", "tab\there", "zero", "deep/er/x"})
    fixtures::makeFile(odd + "/" + name, name == "zero" ? 0 : 5000);
  symlink("zero", (odd + "/link").c_str());
  for (const std::string& top : {dir.path(), odd}) {
    const std::string arrays = arraysExport(top);
    ASSERT_FALSE(arrays.empty());
    for (const auto& [build, name] :
         {std::pair{LoadBuild::scene, "scene"}, {LoadBuild::arrays, "export"}}) {
      const std::string loaded = loadExport(top, build);
      if (loaded == arrays) continue;
      size_t at = 0;
      while (at < loaded.size() && at < arrays.size() && loaded[at] == arrays[at]) ++at;
      ADD_FAILURE() << top << ", the " << name << "'s load: first difference at byte " << at
                    << "\n  loaded: " << loaded.substr(at < 200 ? 0 : at - 200, 400)
                    << "\n  arrays: " << arrays.substr(at < 200 ? 0 : at - 200, 400);
    }
  }
}

}  // namespace
}  // namespace arbolux
