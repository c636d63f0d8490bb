// Finding things in a loaded tree: the lists of the largest items (their
// rows, the entry under the pointer lighting its beam up, a click choosing
// it and gliding the view to it), the marked box of the chosen node and
// Escape's order, --select.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "app/escape_order.h"
#include "beamtree/beam_looks.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"
#include "tests/app/view_frame.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace arbolux::test {
namespace {

struct FindingTest : ::testing::Test {
  SceneRig rig{800, 600, true};
  RevivavoDcene& s = rig.scene;
  fixtures::TempDir tmp{"arbolux-finding"};
  std::string top = tmp / "top";

  // top: a.jpg (40,000 bytes), pics (b.jpg 30,000, c.tar.gz 20,500), src (m.c 10,240).
  void SetUp() override {
    fixtures::makeDir(top);
    fixtures::makeFile(top + "/a.jpg", 40000);
    fixtures::makeDir(top + "/pics");
    fixtures::makeFile(top + "/pics/b.jpg", 30000);
    fixtures::makeFile(top + "/pics/c.tar.gz", 20500);
    fixtures::makeDir(top + "/src");
    fixtures::makeFile(top + "/src/m.c", 10240);
    s.openDirectory(top);
    ASSERT_EQ(s.waitForLoad(), LoadResult::succeeded);
    s.layoutControls();
  }
  FileTree::Index node(const std::string& name) const { return rig.shownNode(name); }
  // The material the entry's beam is drawn in now: its look's.
  Material drawn(FileTree::Index i) const {
    const ShownBeams& beams = *s.shownBeams();
    const uint32_t b = beams.beamOf(i);
    EXPECT_NE(b, ShownBeams::kNoBeam) << "no beam drawn for " << i;
    return b == ShownBeams::kNoBeam ? Material{} : beamMaterialOf(beams.list.look(b), looks);
  }
  // The material of the entry's build: its plain look.
  Material plain(FileTree::Index i) const { return s.lookMaterial(i, BeamLook{}); }
  Vector4 position(FileTree::Index i) const {
    Vector4 at;
    EXPECT_TRUE(s.entryPosition(i, &at)) << i;
    return at;
  }
  // The entry whose beam has that world box (kNone: none).
  FileTree::Index entryWithBox(const Vector4& lo, const Vector4& hi) const {
    for (FileTree::Index i : s.shownBeams()->entryOfBeam) {
      Vector4 l, h;
      if (beamWorldBox(*s.shownBeams(), s.files(), i, &l, &h) && l.x == lo.x && l.y == lo.y &&
          l.z == lo.z && h.x == hi.x && h.y == hi.y && h.z == hi.z)
        return i;
    }
    return FileTree::kNone;
  }
  const BeamMaterials looks = beamLookMaterials();
  std::string row(int i) { return rig.control(kLargestFirst + i)->textUtf8(); }
  bool rowShown(int i) { return rig.control(kLargestFirst + i)->visible(); }
  void panelClick(int id) { rig.click(id); }
  bool escape() {
    Message m;
    m.type = Message::Type::KeyDown;
    m.virtualKey = VK_ESCAPE;
    return s.msgProc(m) || rig.panel.msgProc(m) || s.viewMessage(m);
  }
  void frameAt(int x, int y) {
    s.setMouse(false, false, false, false, false, 0, x, y);
    s.render(0.016f);
  }
};

// Before a tree, and after a reset, no row, tab or action is shown.
TEST(FindingPanel, TheEmptySceneShowsNoneOfTheLists) {
  SceneRig rig;
  rig.scene.layoutControls();
  for (int id = kLargestFilesTab; id < kLargestEnd; ++id)
    EXPECT_FALSE(rig.control(id)->visible()) << id;
  for (int id : {int{kOpenFolderButton}, int{kCopyPathButton}, int{kLegendFirst}, int{kSearchLine}})
    EXPECT_FALSE(rig.control(id)->visible()) << id;
}

TEST_F(FindingTest, TheListsShowTheLargestFilesAndFoldersWithSizesAndShares) {
  EXPECT_EQ(row(0), "39.1 KiB  39.7 %  a.jpg");
  EXPECT_EQ(row(1), "29.3 KiB  29.8 %  b.jpg");
  EXPECT_EQ(row(2), "20.0 KiB  20.3 %  c.tar.gz");
  EXPECT_EQ(row(3), "10.0 KiB  10.2 %  m.c");
  EXPECT_FALSE(rowShown(4));
  EXPECT_EQ(rig.control(kLargestFirst)->tooltip(),
            std::filesystem::canonical(top).string() + "/a.jpg");
  panelClick(kLargestFoldersTab);
  EXPECT_TRUE(s.largestFoldersShown());
  EXPECT_EQ(row(0), "49.3 KiB  50.1 %  pics");
  EXPECT_EQ(row(1), "10.0 KiB  10.2 %  src");
  EXPECT_FALSE(rowShown(2));
  EXPECT_EQ(s.largestText(),
            "Largest files:\n"
            "  39.1 KiB  39.7 %  top/a.jpg\n  29.3 KiB  29.8 %  top/pics/b.jpg\n"
            "  20.0 KiB  20.3 %  top/pics/c.tar.gz\n  10.0 KiB  10.2 %  top/src/m.c\n"
            "Largest folders:\n  49.3 KiB  50.1 %  top/pics\n  10.0 KiB  10.2 %  top/src\n");

  // Going into a folder lists what lies below it.
  ASSERT_TRUE(s.enterFolder(node("pics")));
  EXPECT_EQ(s.largest().files.size(), 2u);
  EXPECT_TRUE(s.largest().folders.empty());
  panelClick(kLargestFilesTab);
  EXPECT_EQ(row(0), "29.3 KiB  59.4 %  b.jpg");
  s.reset();
  EXPECT_FALSE(rig.control(kLargestFilesTab)->visible());
  EXPECT_FALSE(rowShown(0));
}

// The beams of the entry under the pointer are lit over the picture: their
// own materials, and so the picture, stay as they were.
TEST_F(FindingTest, TheEntryUnderThePointerLightsItsBeamUpAndNothingElse) {
  const auto litNodes = [this] {
    std::vector<FileTree::Index> lit;
    for (const Scene::LitBeam& beam : s.litBeams()) {
      const FileTree::Index i = entryWithBox(beam.boxLo, beam.boxHi);
      lit.push_back(i);
      if (i != FileTree::kNone) {
        EXPECT_NE(beam.material, drawn(i));
      }
    }
    return lit;
  };
  const FileTree::Index a = node("a.jpg");
  Control* first = rig.control(kLargestFirst);
  frameAt(5, 5);
  const uint64_t before = s.pictureKey().contentVersion;
  frameAt(first->x() + 10, first->y() + 5);
  EXPECT_EQ(s.highlighted(), a);
  EXPECT_EQ(litNodes(), (std::vector<FileTree::Index>{a}));
  EXPECT_EQ(drawn(a), plain(a));
  EXPECT_EQ(s.pictureKey().contentVersion, before) << "no beam of the picture is drawn again";
  EXPECT_EQ(s.infoNode(), a) << "the panel tells of the entry";
  frameAt(5, 5);
  EXPECT_EQ(s.highlighted(), FileTree::kNone);
  EXPECT_TRUE(litNodes().empty());

  // A folder's row lights up its beam: its files' segments with it, not
  // those of another folder (pics itself draws no cylinder: its kilobytes
  // all lie in its files).
  rig.click(kLargestFoldersTab);
  frameAt(first->x() + 10, first->y() + 5);
  ASSERT_EQ(s.highlighted(), node("pics"));
  EXPECT_THAT(litNodes(), ::testing::UnorderedElementsAre(node("b.jpg"), node("c.tar.gz")));
  frameAt(5, 5);
  EXPECT_TRUE(litNodes().empty());
}

TEST_F(FindingTest, AClickChoosesTheEntryGlidesToItAndKeepsItsBoxUntilEscape) {
  const FileTree::Index b = node("b.jpg");
  panelClick(kLargestFirst + 1);
  ASSERT_EQ(s.selection(), b);
  const Vector4 at = position(b);
  EXPECT_EQ(s.view.targetLookAt.x, at.x);
  EXPECT_EQ(s.view.targetLookAt.y, at.y);
  EXPECT_EQ(s.view.targetLookAt.z, at.z);
  EXPECT_TRUE(s.markedBoxShown());

  // Drawn thick (nine times) in magenta, lit by its own colour, over every beam.
  rig.device()->draws.clear();
  frameAt(5, 5);
  int marked = 0;
  for (const NullDraw& draw : rig.device()->draws)
    if (draw.material.emissive == Scene::kMarkedBoxColour) {
      ++marked;
      EXPECT_TRUE(draw.lighting);
      EXPECT_EQ(draw.fillMode, uint32_t{FILL_WIREFRAME});
    }
  EXPECT_EQ(marked, 9);
  EXPECT_EQ(rig.device()->getRenderState(RenderState::ZEnable), 1u) << "the depth test back";

  panelClick(kLargestFirst + 2);
  EXPECT_EQ(s.selection(), node("c.tar.gz")) << "another is chosen";
  EXPECT_TRUE(escape());
  EXPECT_EQ(s.selection(), FileTree::kNone);
  EXPECT_FALSE(s.markedBoxShown());
  EXPECT_FALSE(escape()) << "nothing left to close";
}

TEST_F(FindingTest, AFolderOfFilesOnlyIsMarkedAroundItsFiles) {
  // pics holds only files: its own cylinder has no length and is not drawn.
  ASSERT_EQ(s.shownBeams()->beamOf(node("pics")), ShownBeams::kNoBeam);
  ASSERT_TRUE(s.selectPath("pics"));
  s.render(0.016f);
  EXPECT_TRUE(s.markedBoxShown());
  EXPECT_TRUE(s.selectPath("pics/b.jpg"));
  EXPECT_EQ(s.selection(), node("b.jpg"));
  EXPECT_FALSE(s.selectPath("pics/none"));
  EXPECT_FALSE(s.selectPath("nothing/b.jpg"));
  EXPECT_EQ(s.selection(), node("b.jpg")) << "a path of nothing changes nothing";
}

// Two .jpg beams share their kind's colour, the .tar.gz has another; the
// folders stay grey; the legend's shares add up to 100.0 %; unchecked, every
// beam has its build's colour again. T toggles the box.
TEST_F(FindingTest, ColourByTypeGivesEachKindItsColourAndALegend) {
  const FileTree::Index a = node("a.jpg"), b = node("b.jpg"), c = node("c.tar.gz"), m = node("m.c");
  ASSERT_NE(drawn(a).diffuse, drawn(b).diffuse) << "the build's random shades";
  const PictureKey before = s.pictureKey();
  Message t;
  t.type = Message::Type::KeyDown;
  t.virtualKey = 'T';
  EXPECT_TRUE(rig.panel.msgProc(t));
  ASSERT_TRUE(s.colourByType());
  EXPECT_TRUE(rig.control(kColourByTypeBox)->checked());
  EXPECT_FALSE(s.pictureKey() == before);
  EXPECT_EQ(drawn(a).diffuse, drawn(b).diffuse);
  EXPECT_NE(drawn(a).diffuse, drawn(c).diffuse);
  EXPECT_NE(drawn(a).diffuse, drawn(m).diffuse);
  EXPECT_EQ(drawn(0), plain(0)) << "folders stay grey";

  // 70,000 bytes of images, 20,500 of archives, 10,240 of source code of 100,740.
  EXPECT_EQ(s.legendText(),
            "Colour by type:\n  Archives  20.3 %\n  Images  69.5 %\n  Video  0.0 %\n"
            "  Audio  0.0 %\n  Documents  0.0 %\n  Source code  10.2 %\n"
            "  Executables and libraries  0.0 %\n  Others  0.0 %\n");
  EXPECT_TRUE(rig.control(kLegendFirst + 1)->visible());
  EXPECT_EQ(rig.control(kLegendFirst + 1)->textUtf8(), "Images  69.5 %");

  // Gone into pics and back: the colours by type stay.
  const Material imagesByType = drawn(a);
  ASSERT_TRUE(s.enterFolder(node("pics")));
  EXPECT_EQ(drawn(b).diffuse, imagesByType.diffuse);
  EXPECT_NE(s.legendText().find("Images  59.4 %\n"), std::string::npos);
  ASSERT_TRUE(s.goBack());
  EXPECT_EQ(drawn(a).diffuse, drawn(b).diffuse);
  EXPECT_EQ(drawn(a).diffuse, imagesByType.diffuse);

  EXPECT_TRUE(rig.panel.msgProc(t));
  EXPECT_FALSE(s.colourByType());
  for (FileTree::Index n : {a, b, c, m}) EXPECT_EQ(drawn(n), plain(n)) << s.files().name(n);
  EXPECT_EQ(s.legendText(), "");
  EXPECT_FALSE(rig.control(kLegendFirst + 1)->visible());
}

// Ctrl+F opens the field (Fog stays as it was); typed text fades the other
// beams and brightens the matches; Enter and Shift+Enter choose the matches
// in turn; the field takes the keys that type (an x is no "Exit..."), and a
// space is text; Escape clears the search, then drops the choice.
TEST_F(FindingTest, TheSearchFadesAllButTheMatchesAndStepsThroughThem) {
  auto key = [&](uint32_t vk, bool ctrl = false, bool shift = false) {
    Message m;
    m.type = Message::Type::KeyDown;
    m.virtualKey = vk;
    m.ctrl = ctrl;
    m.shift = shift;
    return s.msgProc(m) || rig.panel.msgProc(m) || s.viewMessage(m);
  };
  auto type = [&](const std::string& text) {
    Message m;
    m.type = Message::Type::Text;
    m.text = text;
    return s.msgProc(m) || rig.panel.msgProc(m) || s.viewMessage(m);
  };
  const FileTree::Index a = node("a.jpg"), b = node("b.jpg"), c = node("c.tar.gz");
  EXPECT_TRUE(key('F', true));
  ASSERT_TRUE(s.searchOpen());
  EXPECT_FALSE(rig.control(kFogBox)->checked());
  EXPECT_TRUE(rig.control(kSearchLine)->visible());
  EXPECT_EQ(s.searchLine(), "Search: ");
  for (const char* typed : {"J", "P", "G"}) {
    EXPECT_TRUE(key(static_cast<uint32_t>(typed[0])));
    EXPECT_TRUE(type(typed));
  }
  EXPECT_EQ(s.searchLine(), "Search: JPG \u2014 2 matches, 68.4 KiB");
  EXPECT_EQ(rig.control(kSearchLine)->textUtf8(), "Search: JPG_ \u2014 2 matches, 68.4 KiB");
  EXPECT_NE(drawn(c), plain(c));
  EXPECT_GT(drawn(c).diffuse.b, plain(c).diffuse.b) << "faded toward the sky";
  EXPECT_EQ(drawn(a).diffuse, plain(a).diffuse) << "a match keeps its colour";
  EXPECT_NE(drawn(a).emissive, plain(a).emissive) << "and is brightened";
  EXPECT_NE(drawn(0), plain(0)) << "folders fade too";

  EXPECT_TRUE(key(VK_RETURN));
  EXPECT_EQ(s.selection(), a);
  EXPECT_EQ(s.view.targetLookAt.z, position(a).z);
  EXPECT_TRUE(key(VK_RETURN));
  EXPECT_EQ(s.selection(), b);
  EXPECT_TRUE(key(VK_RETURN, false, true));
  EXPECT_EQ(s.selection(), a) << "Shift+Enter: the one before";
  EXPECT_EQ(s.shownRoot(), 0u) << "Enter did not go into a folder";

  EXPECT_TRUE(key('X'));
  EXPECT_TRUE(type("x"));
  EXPECT_FALSE(closeRequested());
  EXPECT_EQ(s.searchText(), "JPGx");
  EXPECT_TRUE(key(VK_BACK));
  EXPECT_EQ(s.searchText(), "JPG");
  s.setKey(VK_SPACE, true);
  const Vector4 lookAt = s.view.targetLookAt;
  frameAt(400, 300);
  s.setKey(VK_SPACE, false);
  ASSERT_NE(s.selectedNode, FileTree::kNone) << "a beam under the pointer";
  EXPECT_EQ(s.view.targetLookAt.x, lookAt.x) << "a space in the field does not centre";

  EXPECT_TRUE(escape());
  EXPECT_FALSE(s.searchOpen());
  EXPECT_EQ(s.selection(), a) << "the search first, then the choice";
  for (FileTree::Index n : {a, b, c, FileTree::Index{0}})
    EXPECT_EQ(drawn(n), plain(n)) << s.files().name(n);
  EXPECT_TRUE(escape());
  EXPECT_EQ(s.selection(), FileTree::kNone);

  EXPECT_TRUE(type("/"));
  EXPECT_TRUE(s.searchOpen()) << "/ opens the field too";
  EXPECT_EQ(s.searchText(), "");
}

// The actions act on the node chosen: without xdg-open the panel says so;
// Ctrl+C copies (or says why it could not) and never toggles "Ortho";
// with nothing chosen or pointed at they say what to do.
TEST_F(FindingTest, TheActionsActOnTheNodeChosenAndSayWhatTheyDid) {
  const char* saved = std::getenv("PATH");
  const std::string path = saved ? saved : "";
  setenv("PATH", tmp.path().c_str(), 1);  // no xdg-open there
  s.openFolder();
  EXPECT_EQ(s.actionStatus(), "Choose an entry of a list, or point at a beam");
  ASSERT_TRUE(s.selectPath("pics/b.jpg"));
  rig.click(kOpenFolderButton);
  EXPECT_EQ(s.actionStatus(),
            "xdg-open is not installed: there is no file manager to open the folder in");
  EXPECT_EQ(rig.control(kActionText)->textUtf8(), s.actionStatus());
  setenv("PATH", path.c_str(), 1);

  Message copy;
  copy.type = Message::Type::KeyDown;
  copy.virtualKey = 'C';
  copy.ctrl = true;
  EXPECT_TRUE(s.msgProc(copy));
  EXPECT_FALSE(rig.control(kOrthoBox)->checked());
  const std::string full = std::filesystem::canonical(top).string() + "/pics/b.jpg";
  EXPECT_TRUE(s.actionStatus() == "Copied " + full ||
              s.actionStatus().rfind("The path could not be copied: ", 0) == 0)
      << s.actionStatus();
  ASSERT_TRUE(s.enterFolder(node("src")));
  EXPECT_EQ(s.actionStatus(), "") << "a new root shown, nothing done yet";
}

// With a node chosen, colours by type and a search shown, a frame at rest
// walks no object and keeps the picture; the marked box is drawn over it.
TEST_F(FindingTest, AFrameAtRestWithEverythingShownDoesNoWorkObjectByObject) {
  s.setColourByType(true);
  s.openSearch();
  s.setSearchText("jpg");
  ASSERT_TRUE(s.selectPath("pics/b.jpg"));
  for (int i = 0; i < 3; ++i) frameAt(5, 5);  // the glide has a second of frames
  // At rest: the glide and the projection's blend at their ends.
  s.view.currentLookAt = s.view.targetLookAt;
  s.displayedProjection = s.projection;
  frameAt(5, 5);
  frameAt(5, 5);
  EXPECT_EQ(s.lastFrameWork().walked, 0u);
  EXPECT_EQ(s.lastFrameWork().listed, 0u);
  EXPECT_TRUE(s.pictureReused());
  EXPECT_TRUE(s.markedBoxShown());
}

TEST(EscapeOrder, TheInnermostOfWhatIsOpenFirst) {
  struct Case {
    OpenNow open;
    EscapeCloses closes;
  } cases[] = {
      {{}, EscapeCloses::nothing},
      {{true, true, true, true}, EscapeCloses::help},
      {{false, true, true, true}, EscapeCloses::load},
      {{false, false, true, true}, EscapeCloses::search},
      {{false, false, false, true}, EscapeCloses::selection},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeCloses(c.open), c.closes);
}

}  // namespace
}  // namespace arbolux::test
