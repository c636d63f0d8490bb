// The scene's pick, through the whole path a frame takes (the load's pick
// index over the beams it made, the camera, the projection, the kept pick),
// against the full walk of the picking rule over the beams shown: on
// generated trees, pixel by pixel of the start view and of the
// two-dimensional orthographic view, off the panel's controls.
#include <algorithm>
#include <random>
#include <vector>

#include "beamtree/beam_picking.h"
#include "beamtree/shown_beams.h"
#include "engine/camera.h"
#include "tests/app/scene_rig.h"
#include "tests/app/view_frame.h"

namespace arbolux::test {
namespace {

// About `entries` folders and files of random sizes, breadth first: a few
// sub-folders a folder, more near the top, files of sizes spread over
// orders of magnitude (some empty), folders of files only among them.
fixtures::Entry randomTree(std::mt19937& random, int entries) {
  std::lognormal_distribution<double> fileCount(1.5, 1.0), kilobytes(2.0, 2.5);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int made = 1;
  std::vector<fixtures::Entry*> open;
  fixtures::Entry root = fixtures::folder("top", {});
  open.push_back(&root);
  for (size_t next = 0; next < open.size() && made < entries; ++next) {
    // A folder's entries are all added when it is taken: the pointers to
    // its sub-folders stay valid.
    fixtures::Entry& folder = *open[next];
    const int files = static_cast<int>(std::min(300.0, fileCount(random)));
    for (int f = 0; f < files && made < entries; ++f, ++made)
      folder.entries.push_back(fixtures::file(
          "f" + std::to_string(made), below(9) == 0 ? 0 : static_cast<int64_t>(kilobytes(random))));
    int folders = next < 8 ? 3 + below(4) : below(3);
    if (next + 1 == open.size()) folders = std::max(folders, 2);  // the walk goes on
    for (int d = 0; d < folders && made < entries; ++d, ++made)
      folder.entries.push_back(fixtures::folder("d" + std::to_string(made), {}));
    for (fixtures::Entry& child : folder.entries)
      if (!child.isFile) open.push_back(&child);
  }
  return root;
}

struct PickOracle {
  size_t pixels = 0, hits = 0, differing = 0;
};

// Every step-th pixel of the view off the panel's controls: the scene's pick
// against the full walk of the rule for the same ray.
PickOracle comparePicks(SceneRig& rig, int step) {
  RevivavoDcene& s = rig.scene;
  const FileTree& tree = s.files();
  const ShownBeams& beams = *s.shownBeams();
  // The world boxes, made once for the whole walk of every pixel.
  struct Box {
    bool has = false;
    Vector4 lo, hi;
  };
  std::vector<Box> boxes(tree.size());
  for (FileTree::Index i = 0; i < tree.size(); ++i)
    boxes[i].has = beamWorldBox(beams, tree, i, &boxes[i].lo, &boxes[i].hi);
  const BeamWorldBoxOf worldBox = [&](FileTree::Index i, Vector4* lo, Vector4* hi) {
    *lo = boxes[i].lo;
    *hi = boxes[i].hi;
    return boxes[i].has;
  };
  Viewport viewport;
  viewport.width = rig.host.width;
  viewport.height = rig.host.height;
  PickOracle seen;
  for (int y = 0; y < viewport.height; y += step) {
    for (int x = 0; x < viewport.width; x += step) {
      if (rig.panel.controlAt(x - rig.panel.x(), y - rig.panel.y())) continue;
      viewAndPick(s, x, y);
      const Camera& camera = *s.getCamera();
      const PickRay ray = pickRayThrough(x, y, viewport, s.getProjection(),
                                         camera.getViewMatrix(), Matrix4::identity());
      float best = kPickStartDistance;
      const FileTree::Index full = pickBeam(tree, beams, worldBox, ray.origin, ray.direction,
                                            camera.getWorldPosition(), best);
      ++seen.pixels;
      seen.hits += full != FileTree::kNone;
      if (full != s.selectedNode) {
        ++seen.differing;
        ADD_FAILURE() << "at " << x << "," << y << " the scene picks " << s.selectedNode
                      << ", the full walk " << full;
      }
    }
  }
  return seen;
}

TEST(ScenePickOracle, EveryPixelPicksWhatTheFullWalkOfTheRulePicks) {
  {
    std::mt19937 random(3);
    SceneRig rig;
    RevivavoDcene& s = rig.scene;
    ASSERT_EQ(rig.show(randomTree(random, 30000)), 0u);
    ASSERT_GE(s.files().size(), 30000u);
    s.layoutControls();
    viewAndPick(s, 0, 0);  // settle the view
    const PickOracle start = comparePicks(rig, 17);
    EXPECT_GE(start.pixels, 1000u) << start.pixels;
    EXPECT_GE(start.hits, start.pixels / 10) << "the tree fills part of the start view";
    EXPECT_EQ(start.differing, 0u);

    s.setOrtho(true);
    s.twoDView();
    viewAndPick(s, 0, 0);
    viewAndPick(s, 0, 0);  // the projection blended in
    const PickOracle plan = comparePicks(rig, 17);
    EXPECT_GE(plan.pixels, 1000u) << plan.pixels;
    EXPECT_GE(plan.hits, plan.pixels / 10) << "the plan fills part of the view";
    EXPECT_EQ(plan.differing, 0u);
  }
}

}  // namespace
}  // namespace arbolux::test
