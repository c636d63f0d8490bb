/*
 * Turns the laid-out rectangles of a file tree into cylinders and colours, and finds the beams
 * that no cylinder can be. Both builds and the check take the same walk, so the check reads just
 * the entries a build from that top writes. The layout must be finished before either build, and a
 * rebuild also needs the columns the first one made.
 */
#include "beamtree/file_tree_beams.h"

#include "beamtree/beam_placement.h"
#include "beamtree/build_colours.h"
#include "beamtree/built_folders.h"
#include "beamtree/layout.h"
#include "beamtree/layout_walk.h"
#include "render/mesh.h"

namespace arbolux {

namespace {

using Index = FileTree::Index;

void build(FileTree& t, Index top, bool newColours) {
  forEachBuiltFolder(t, top, [&](Index i, bool alongX, bool below) {
    const LayoutRect& beam = t.beamRect(i);
    const float share = layout_walk::subfolderShare(t.kilobytes(i), t.leafKilobytes(i));
    t.beamRadius(i) = beamRadiusOf(beam, alongX);
    t.beamLength(i) = folderBeamLengthOf(beam, alongX, t.fileCount(i), share);
    t.beamShift(i) = folderBeamShiftOf(beam, alongX, share);
    // Alternates downwards from top: false, true, false. It reads the parent's turn, so a folder
    // must be built before its sub-folders.
    t.setTurned(i, below && !t.turned(t.parent(i)));
    if (newColours) t.beamColour(i) = folderBeamColour();
    for (Index f = i + 1; f < t.firstSubFolder(i); ++f) {
      t.beamRadius(f) = beamRadiusOf(t.beamRect(f), alongX);
      t.beamLength(f) = fileBeamLengthOf(t.beamRect(f), alongX);
      if (newColours) t.beamColour(f) = nextFileBeamColour();
    }
  });
}

}  // namespace

void buildBeams(FileTree& tree) {
  tree.makeBeamColumns();
  if (!tree.empty()) build(tree, 0, true);
}

void rebuildBeamsAsRoot(FileTree& tree, FileTree::Index top) { build(tree, top, false); }

ImpossibleBeams impossibleBeams(const FileTree& t, FileTree::Index top, size_t listed) {
  ImpossibleBeams found;
  auto check = [&](Index i) {
    const float radius = t.beamRadius(i);
    if (cylinderShapeValid(radius, radius, t.beamLength(i))) return;
    // Counting goes on once the list is full: 20 found with listed 8 give 8 entries and a count of
    // 20.
    if (found.first.size() < listed) found.first.push_back(i);
    ++found.count;
  };
  forEachBuiltFolder(t, top, [&](Index i, bool, bool) {
    for (Index e = i; e < t.firstSubFolder(i); ++e) check(e);
  });
  return found;
}

}  // namespace arbolux
