#include "beamtree/file_tree_beams.h"

#include <vector>

#include "beamtree/beam_material.h"
#include "beamtree/beam_placement.h"
#include "beamtree/layout.h"
#include "beamtree/layout_walk.h"

namespace arbolux {

void buildBeams(FileTree& t) {
  using Index = FileTree::Index;
  t.makeBeamColumns();
  // The folders whose entries are being built, each with its direction.
  struct Open {
    Index end;
    bool alongX;
  };
  std::vector<Open> open;
  // Files are built with their folder: i is always a folder.
  for (Index i = 0; i < t.size();) {
    while (!open.empty() && i >= open.back().end) open.pop_back();
    const bool alongX = open.empty() ? kTreeRootAlongX : !open.back().alongX;
    if (t.kilobytes(i) <= 0) {  // nor has any folder below it
      i = t.end(i);
      continue;
    }
    const LayoutRect& beam = t.beamRect(i);
    const float share = layout_walk::subfolderShare(t.kilobytes(i), t.leafKilobytes(i));
    t.beamRadius(i) = beamRadiusOf(beam, alongX);
    t.beamLength(i) = folderBeamLengthOf(beam, alongX, t.fileCount(i), share);
    t.beamShift(i) = folderBeamShiftOf(beam, alongX, share);
    t.setTurned(i, !open.empty() && !t.turned(t.parent(i)));
    t.beamColour(i) = folderBeamColour();
    for (Index f = i + 1; f < t.firstSubFolder(i); ++f) {
      t.beamRadius(f) = beamRadiusOf(t.beamRect(f), alongX);
      t.beamLength(f) = fileBeamLengthOf(t.beamRect(f), alongX);
      t.beamColour(f) = nextFileBeamColour();
    }
    open.push_back({t.end(i), alongX});
    i = t.firstSubFolder(i);
  }
}

}  // namespace arbolux
