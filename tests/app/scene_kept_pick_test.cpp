// The scene's pick through the index and the kept pick: a loaded tree picks
// as the full search at every pixel, in both views; a frame with unchanged
// inputs keeps its entry, box and texts; a changed input or another set of
// beams shown picks afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/beam_tree_scene.h"
#include "beamtree/beam_picking.h"
#include "beamtree/beam_tree_object.h"
#include "engine/camera.h"
#include "tests/app/view_frame.h"
#include "tests/support/fixtures.h"
#include "tests/support/scene_host_fake.h"
#include "ui/dialog.h"

namespace arbolux::test {
namespace {

namespace fs = std::filesystem;

// A small directory: files beside folders, nested folders, a folder of files only.
struct Folder {
  fixtures::TempDir dir{"arbolux-pick"};
  fs::path path = dir.path();
  Folder() {
    fs::create_directories(path / "d1" / "sub");
    fs::create_directories(path / "d2");
    for (auto [name, kilobytes] : {std::pair{"a", 30}, {"b", 10}, {"d1/x", 20}, {"d1/y", 5},
                                   {"d1/sub/z", 40}, {"d2/w", 12}, {"d2/v", 3}})
      fixtures::makeFile((path / name).string(), int64_t{kilobytes} * 1024);
  }
};

struct ScenePickIndexTest : ::testing::Test {
  FakeHost host{800, 600};
  Dialog panel;
  RevivavoDcene s;
  Folder folder;

  void SetUp() override {
    s.setControlPanel(&panel);
    s.createControls();
    s.init(&host);
    ASSERT_TRUE(s.loadDirectory(folder.path.string()));
  }
  void frame(int x, int y) { viewAndPick(s, x, y); }
  // What the full search picks with this frame's inputs.
  FileTree::Index fullSearch() {
    Viewport viewport;
    viewport.width = host.getWidth();
    viewport.height = host.getHeight();
    const PickRay ray = pickRayThrough(s.getMouseX(), s.getMouseY(), viewport, s.getProjection(),
                                       s.getCamera()->getViewMatrix(), s.getCurrentWorld());
    const ShownBeams& beams = *s.shownBeams();
    const BeamWorldBoxOf worldBox = [&](FileTree::Index i, Vector4* lo, Vector4* hi) {
      return beamWorldBox(beams, s.files(), i, lo, hi);
    };
    float best = kPickStartDistance;
    return pickBeam(s.files(), beams, worldBox, ray.origin, ray.direction,
                    s.getCamera()->getWorldPosition(), best);
  }
  // Every 16th pixel; returns how many picked an entry.
  int sweep() {
    int hits = 0;
    for (int y = 0; y < host.getHeight(); y += 16) {
      for (int x = 0; x < host.getWidth(); x += 16) {
        frame(x, y);
        EXPECT_EQ(s.selectedNode, fullSearch()) << "pixel " << x << ", " << y;
        if (s.selectedNode != FileTree::kNone) ++hits;
      }
    }
    return hits;
  }
  // The one object that draws the tree.
  const BeamTreeObject* beamTree() const {
    for (const auto& object : s.getAllObjects())
      if (auto* tree = dynamic_cast<const BeamTreeObject*>(object.get())) return tree;
    return nullptr;
  }
  std::string text(int id) { return panel.getControl(id)->textUtf8(); }
  // A pixel over a beam in the current view.
  std::pair<int, int> pixelOnABeam() {
    for (int y = 0; y < host.getHeight(); y += 8)
      for (int x = 0; x < host.getWidth(); x += 8) {
        frame(x, y);
        if (s.selectedNode != FileTree::kNone) return {x, y};
      }
    ADD_FAILURE() << "no beam on screen";
    return {0, 0};
  }
};

TEST_F(ScenePickIndexTest, EveryPixelPicksAsTheFullSearchInBothViews) {
  EXPECT_GT(sweep(), 50);
  s.setOrtho(true);
  s.twoDView();
  frame(0, 0);
  EXPECT_GT(sweep(), 50);
}

TEST_F(ScenePickIndexTest, AnUnchangedFrameKeepsThePickItsBoxAndItsTexts) {
  auto [x, y] = pixelOnABeam();
  const FileTree::Index picked = s.selectedNode;
  const std::string header = text(3), body = text(4);
  const BeamTreeObject* tree = beamTree();
  ASSERT_NE(tree, nullptr);
  for (int i = 0; i < 3; ++i) {
    frame(x, y);
    EXPECT_EQ(s.selectedNode, picked);
    EXPECT_TRUE(tree->isPicked());  // set again after the frame's update cleared it
    EXPECT_EQ(tree->pickedEntry(), picked) << "its box is the picked beam's";
    EXPECT_EQ(text(3), header);
    EXPECT_EQ(text(4), body);
  }
}

// Going into a folder and back shows other beams under the same view: the
// pick of the pixel is made afresh each time.
TEST_F(ScenePickIndexTest, AnotherSetOfBeamsIsPickedAfresh) {
  auto [x, y] = pixelOnABeam();
  const FileTree::Index picked = s.selectedNode;
  const FileTree& files = s.files();
  // A folder that does not hold the entry picked.
  FileTree::Index other = FileTree::kNone;
  for (FileTree::Index i = 1; i < files.size() && other == FileTree::kNone; ++i)
    if (!files.isFile(i) && !(i <= picked && picked < files.end(i))) other = i;
  ASSERT_NE(other, FileTree::kNone);
  ASSERT_TRUE(s.enterFolder(other));
  frame(x, y);
  EXPECT_NE(s.selectedNode, picked) << "it is not shown";
  EXPECT_EQ(s.selectedNode, fullSearch());
  ASSERT_TRUE(s.goBack());
  frame(x, y);
  EXPECT_EQ(s.selectedNode, picked);
  EXPECT_EQ(s.selectedNode, fullSearch());
}

// The tree at rest: the frames redo nothing of it, so the pick stays kept.
TEST_F(ScenePickIndexTest, FramesAtRestRedoNothingOfTheTree) {
  auto [x, y] = pixelOnABeam();
  s.setMouse(false, false, false, false, false, 0, x, y);
  s.render(0.016f);
  const uint64_t version = s.changeVersion();
  for (int i = 0; i < 3; ++i) {
    s.render(0.016f);
    EXPECT_EQ(s.changeVersion(), version);
    EXPECT_EQ(s.lastFrameWork().walked, 0u);
    EXPECT_EQ(s.lastFrameWork().listed, 0u);
  }
}

struct InputChange {
  const char* name;
  void (*apply)(RevivavoDcene&, int& x, bool forth);  // forth, then back
};

void PrintTo(const InputChange& c, std::ostream* out) { *out << c.name; }

class ScenePickInputTest : public ScenePickIndexTest,
                           public ::testing::WithParamInterface<InputChange> {};

TEST_P(ScenePickInputTest, IsPickedAfresh) {
  int changed = 0;
  for (int y = 0; y < host.getHeight(); y += 24) {
    for (int x = 0; x < host.getWidth(); x += 24) {
      frame(x, y);
      const FileTree::Index before = s.selectedNode;
      int px = x;
      GetParam().apply(s, px, true);
      frame(px, y);
      EXPECT_EQ(s.selectedNode, fullSearch()) << "pixel " << x << ", " << y;
      if (s.selectedNode != before) ++changed;
      GetParam().apply(s, px, false);
    }
  }
  EXPECT_GT(changed, 0);  // the change mattered somewhere: a kept pick would show
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ScenePickInputTest,
    ::testing::Values(InputChange{"Pointer",
                                  [](RevivavoDcene&, int& x, bool forth) {
                                    if (forth) x += 12;
                                  }},
                      InputChange{"View", [](RevivavoDcene& s, int&,
                                             bool forth) { s.view.targetYaw += forth ? 0.2f : -0.2f; }},
                      InputChange{"Projection",
                                  [](RevivavoDcene& s, int&, bool forth) { s.setOrtho(forth); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arbolux::test
