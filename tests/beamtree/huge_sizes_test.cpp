// Trees of any size the sums can hold, up to their saturation at the largest
// int64: every entry's layout and placement stay finite, every beam with
// kilobytes is made (none refused as impossible), laid out as a load lays it
// out and as going into any folder does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "beamtree/shown_beam_world.h"
#include "render/beam_instance.h"
#include "render/mesh.h"
#include "tests/beamtree/built_tree.h"
#include "tests/support/file_tree_sums.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"

namespace arbolux::test {
namespace {

using fixtures::file;
using fixtures::folder;

constexpr int64_t kTiB = int64_t{1} << 30;  // in kilobytes
// The kilobytes of a file of the largest length.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 1024;

// What a scan of the entries reports, each file as long as its kilobytes,
// up to the largest length.
void record(ScanRecorder& recorder, ScanSink::Folder parent, const fixtures::Entry& entry) {
  EntryStat stat;
  stat.bytes = stat.diskBytes = entry.kilobytes >= kMax ? std::numeric_limits<int64_t>::max()
                                                         : entry.kilobytes * 1024;
  if (entry.isFile) return recorder.file(parent, entry.name, stat);
  ScanSink::Folder folder = recorder.folderEntered(parent, entry.name, stat);
  for (const fixtures::Entry& child : entry.entries) record(recorder, folder, child);
  recorder.folderLeft(folder);
}

FileTree builtHuge(const fixtures::Entry& root) {
  ScanRecord scan;
  ScanRecorder recorder(&scan);
  record(recorder, nullptr, root);
  FileTreeBuilder builder;
  ScanPlayer(builder).play(scan);
  return builtTree(builder.finish());
}

// So many files of the largest length that their sum is held at the end of
// the range, the folder's with it.
std::vector<fixtures::Entry> largestFiles(const std::string& prefix) {
  std::vector<fixtures::Entry> files;
  for (int i = 0; i < 1100; ++i) files.push_back(file(prefix + std::to_string(i), kMax));
  return files;
}
fixtures::Entry withFiles(fixtures::Entry folder, std::vector<fixtures::Entry> files) {
  folder.entries.insert(folder.entries.begin(), files.begin(), files.end());
  return folder;
}

struct Case {
  const char* what;
  fixtures::Entry tree;
  bool saturated = false;  // the root's kilobytes held at the end of the range
};

// The repro of the reliability campaign: one 10 TiB file beside a folder of
// 292 KiB and an empty one (the scan file's kilobytes).
fixtures::Entry tenTiB() {
  return folder("top", {folder("A", {file("a", 292)}), file("big", 10 * kTiB), folder("e", {})});
}

std::vector<Case> cases() {
  return {
      {"one 10 TiB file", tenTiB()},
      {"one 10 TiB file alone", folder("top", {file("big", 10 * kTiB)})},
      {"a file of the largest size", folder("top", {file("max", kMax), folder("s", {file("t", 1)})})},
      {"files whose sum saturates",
       withFiles(folder("top", {folder("s", {file("t", 5)})}), largestFiles("a")), true},
      {"folders whose sums saturate",
       withFiles(folder("top", {withFiles(folder("x", {withFiles(folder("xs", {}),
                                                                 largestFiles("b"))}),
                                          largestFiles("a")),
                                withFiles(folder("y", {}), largestFiles("c"))}),
                 {file("d", kMax)}),
       true},
      {"a tiny file beside a huge one", folder("top", {file("huge", kMax - 1), file("tiny", 1)})},
      {"a tiny folder beside a huge file",
       folder("top", {file("huge", kMax - 1), folder("tiny", {file("t", 1)})})},
      {"a tiny folder beside a huge folder",
       folder("top", {folder("huge", {file("h", kMax - 1)}), folder("tiny", {file("t", 1)})})},
      {"sub-folders just below the float's precision",
       folder("top", {file("f", (int64_t{1} << 25) - 1), folder("s", {file("t", 1)}),
                      folder("u", {file("v", 1)})})},
      {"sub-folders just above the float's precision",
       folder("top", {file("f", int64_t{1} << 24), folder("s", {file("t", 1)})})},
      {"a chain of folders, each with a huge file and a tiny rest",
       folder("top", {file("f0", kMax / 2),
                      folder("a", {file("f1", kMax / 4),
                                   folder("b", {file("f2", kMax / 8),
                                                folder("c", {file("f3", 1 << 20),
                                                             folder("d", {file("f4", 1)})})})})})},
      {"every magnitude beside each other",
       folder("top", {file("k1", 1), file("m1", 1 << 10), file("g1", 1 << 20), file("t1", kTiB),
                      file("p1", kTiB << 10), file("e1", kTiB << 20),
                      folder("s", {file("s1", 1), folder("ss", {file("s2", kTiB << 20)})}),
                      folder("z", {file("z0", 0)}), folder("empty", {})})},
  };
}

// The sums of the cases that say so, and only theirs, are held at the end of the range.
TEST(HugeSizes, TheSumsSaturateWhereTheCasesSaySo) {
  for (const Case& c : cases()) {
    const FileTree t = builtHuge(c.tree);
    EXPECT_EQ(t.kilobytes(0) == std::numeric_limits<int64_t>::max(), c.saturated) << c.what;
  }
}

// Every value of the layout and the placement of every entry below top is
// finite, radius and length not negative; every entry of a folder with
// kilobytes (and that folder) is built with a finite box, and none is a
// beam no cylinder can be.
void expectFiniteAndMade(const FileTree& t, FileTree::Index top, const std::string& what) {
  for (FileTree::Index i = top; i < t.end(top); ++i) {
    const std::string where = what + ": " + fixtures::entryPath(t, i);
    const LayoutRect &slot = t.slotRect(i), &beam = t.beamRect(i);
    for (float v : {slot.minX, slot.maxX, slot.minY, slot.maxY, beam.minX, beam.maxX, beam.minY,
                    beam.maxY, t.beamShift(i), t.beamRadius(i), t.beamLength(i)})
      EXPECT_TRUE(std::isfinite(v)) << where;
    EXPECT_GE(t.beamRadius(i), 0.0f) << where;
    EXPECT_GE(t.beamLength(i), 0.0f) << where;
    if (t.kilobytes(t.isFile(i) ? t.parent(i) : i) <= 0) continue;  // not built
    for (const auto& row : entryWorld(t, top, i).m)
      for (float v : row) EXPECT_TRUE(std::isfinite(v)) << where;
    const float r = t.beamRadius(i);
    Vector3 lo, hi;
    EXPECT_TRUE(cylinderBoundingBox({r, r, t.beamLength(i), kBeamSlices, kBeamStacks}, &lo, &hi))
        << where;
    for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) EXPECT_TRUE(std::isfinite(v)) << where;
  }
  const ImpossibleBeams impossible = impossibleBeams(t, top, ImpossibleBeams::kListed);
  EXPECT_EQ(impossible.count, 0u) << what;
  for (FileTree::Index i : impossible.first)
    ADD_FAILURE() << what << ": could not make the beam of " << fixtures::entryPath(t, i);
}

TEST(HugeSizes, EveryEntryIsFiniteAndEveryBeamIsMade) {
  for (const Case& c : cases()) expectFiniteAndMade(builtHuge(c.tree), 0, c.what);
}

// Going into any folder lays it out and builds it again as a root.
TEST(HugeSizes, EveryFolderShownAsTheRootIsFiniteAndMade) {
  for (const Case& c : cases()) {
    FileTree t = builtHuge(c.tree);
    for (FileTree::Index shown = 0; shown < t.size(); ++shown) {
      if (t.isFile(shown)) continue;
      const std::string what = std::string(c.what) + ", shown " + fixtures::entryPath(t, shown);
      layoutSlots(t, shown, kTreeRootSlot, kTreeRootAlongX);
      rebuildBeamsAsRoot(t, shown);
      expectFiniteAndMade(t, shown, what);
    }
  }
}

// The repro's beams: the file takes the whole beam, which is not lengthened
// for sub-folders whose share is below the float's precision (their cylinder
// has no length, as for any folder whose share rounds to nothing).
TEST(HugeSizes, TheTenTiBFileTakesTheWholeBeam) {
  const FileTree t = builtHuge(tenTiB());
  const FileTree::Index big = named(t, "big");
  EXPECT_FLOAT_EQ(t.beamRect(0).minX, -9.5f);
  EXPECT_FLOAT_EQ(t.beamRect(big).minX, -9.5f);
  EXPECT_FLOAT_EQ(t.beamLength(big), 19.5f);
  EXPECT_EQ(t.beamLength(0), 0.0f);
}

}  // namespace
}  // namespace arbolux::test
