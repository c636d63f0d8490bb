// Going into folders of a loaded tree and back (double-click, Enter, the
// trail, Back and Backspace), what is drawn and picked then, the wheel, Home,
// the help and Escape, Rescan, the window title and where the chooser opens.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/camera.h"
#include "platform/window/window_title.h"
#include "tests/app/scene_rig.h"
#include "tests/app/view_frame.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"

namespace arbolux::test {
namespace {

namespace fs = std::filesystem;

const std::string kTitle = "ReviVavod - Arbolux 2006";

struct NavigationTest : ::testing::Test {
  SceneRig rig;
  // Refers into rig, so rig has to stay declared before it; in the same way top is built from tmp
  // and has to follow it.
  RevivavoDcene& s = rig.scene;
  fixtures::TempDir tmp;
  std::string top = tmp / "top";

  // top: a (40 kB), sub (b 30 kB, deep (c 20 kB)), other (d 10 kB).
  void SetUp() override {
    fixtures::makeDir(top);
    // The shifts make KiB: 40 << 10 is 40960 bytes. sub adds up to 50 KiB and top to 100 KiB,
    // which the details text and the rescan test rely on.
    fixtures::makeFile(top + "/a", 40 << 10);
    fixtures::makeDir(top + "/sub");
    fixtures::makeFile(top + "/sub/b", 30 << 10);
    fixtures::makeDir(top + "/sub/deep");
    fixtures::makeFile(top + "/sub/deep/c", 20 << 10);
    fixtures::makeDir(top + "/other");
    fixtures::makeFile(top + "/other/d", 10 << 10);
    ASSERT_TRUE(loaded(top));
    s.layoutControls();
  }
  FileTree::Index node(const std::string& name) const { return rig.shownNode(name); }
  std::string nameOf(FileTree::Index i) const {
    return i == FileTree::kNone ? "(none)" : std::string(s.files().name(i));
  }
  bool below(FileTree::Index folder, FileTree::Index i) const {
    // An entry's descendants have the indices after its own up to end(folder), so two comparisons
    // replace a climb through the parents. The folder counts as below itself.
    return folder <= i && i < s.files().end(folder);
  }
  // The load command's path, to the end of the load.
  bool loaded(const std::string& path) {
    // The load goes on after openDirectory returns; the wait makes the tree and the controls ready
    // for the checks that follow.
    s.openDirectory(path);
    return s.waitForLoad() == LoadResult::succeeded;
  }
  // A frame's view steps and pick, the view at its targets at once.
  void frame(int x, int y) { viewAndPick(s, x, y); }
  // Every entry picked anywhere on a grid over the view.
  std::vector<FileTree::Index> pickedAnywhere() {
    std::vector<FileTree::Index> picked;
    // A step of 12 pixels gives 67 x 50 = 3350 frames. A beam narrower than that can slip between
    // the points, so an entry missing from the result was not necessarily hidden. The selection
    // left behind is that of the last point.
    for (int y = 0; y < 600; y += 12)
      for (int x = 0; x < 800; x += 12) {
        frame(x, y);
        if (s.selectedNode != FileTree::kNone &&
            std::find(picked.begin(), picked.end(), s.selectedNode) == picked.end())
          picked.push_back(s.selectedNode);
      }
    return picked;
  }
  // Points the pointer at the beam of the named folder's own cylinder.
  bool pointAt(const std::string& name) {
    // The grid is twice as fine as in pickedAnywhere, because one particular beam has to be hit.
    for (int y = 0; y < 600; y += 6)
      for (int x = 0; x < 800; x += 6) {
        frame(x, y);
        // Returning at the first hit leaves the pointer and the selection on the beam; send() then
        // acts on that entry. After a false return they belong to the last point of the grid.
        if (s.selectedNode != FileTree::kNone && nameOf(s.selectedNode) == name) return true;
      }
    return false;
  }
  bool send(Message::Type type, uint32_t key = 0, int clicks = 1, int wheel = 0) {
    Message m;
    m.type = type;
    m.virtualKey = key;
    m.button = Message::Left;
    m.clicks = static_cast<uint8_t>(clicks);
    m.wheelDelta = wheel;
    // The position is where the last frame() put the pointer, so a click goes to whatever
    // pointAt() found. The delivery below stops at the first receiver that takes the message, and
    // the result tells whether one did.
    m.x = s.getMouseX();
    m.y = s.getMouseY();
    // As the callbacks deliver: the scene's boxes, the panel, then the view.
    return s.msgProc(m) || rig.panel.msgProc(m) || s.viewMessage(m);
  }
  bool typeText(const std::string& text) {
    Message m;
    m.type = Message::Type::Text;
    m.text = text;
    return s.msgProc(m) || rig.panel.msgProc(m) || s.viewMessage(m);
  }
  std::vector<std::string> trailCaptions() {
    std::vector<std::string> captions;
    for (int slot = 0; slot < kTrailSlots; ++slot) {
      Control* button = rig.control(kTrailFirst + slot);
      // Trail slots not in use have no width, so the width decides which captions count.
      if (button->width() > 0) captions.push_back(button->textUtf8());
    }
    return captions;
  }
  void clickControl(int id) { rig.click(id); }
  // The world box around every beam drawn; false when none is.
  bool drawnBox(Vector4* lo, Vector4* hi) const {
    bool any = false;
    for (FileTree::Index n : s.shownBeams()->entryOfBeam) {
      Vector4 l, h;
      // Entries for which no box is given are passed over; they neither widen the result nor make
      // it true.
      if (!beamWorldBox(*s.shownBeams(), s.files(), n, &l, &h)) continue;
      // lo and hi hold nothing of use until the first box is stored, so that one is copied and
      // only later ones are merged.
      if (any) {
        l = Vector4(std::min(lo->x, l.x), std::min(lo->y, l.y), std::min(lo->z, l.z));
        h = Vector4(std::max(hi->x, h.x), std::max(hi->y, h.y), std::max(hi->z, h.z));
      }
      *lo = l;
      *hi = h;
      any = true;
    }
    return any;
  }
};

TEST_F(NavigationTest, ADoubleClickGoesIntoTheFolderWhichAloneIsDrawnAndPicked) {
  ASSERT_TRUE(pointAt("sub")) << "no pixel shows sub's beam";
  // The press is not taken as a command and the shown root stays the same. Only the message with a
  // click count of 2 enters the folder.
  EXPECT_FALSE(send(Message::Type::MouseDown)) << "a single click only starts a drag";
  EXPECT_EQ(s.shownRoot(), 0u);
  EXPECT_TRUE(send(Message::Type::MouseDown, 0, 2));
  const FileTree::Index sub = node("sub");
  ASSERT_EQ(s.shownRoot(), sub);
  // Going into a folder drops the pick made in the old view; a new one needs another frame.
  EXPECT_EQ(s.selectedNode, FileTree::kNone);
  EXPECT_EQ(s.view.targetDistance, 30.0f) << "the view of a fresh load";
  EXPECT_EQ(s.view.targetYaw, -1.0471976f);

  const std::vector<FileTree::Index> picked = pickedAnywhere();
  EXPECT_FALSE(picked.empty());
  for (FileTree::Index n : picked) EXPECT_TRUE(below(sub, n)) << nameOf(n) << " is outside sub";
  const ShownBeams& beams = *s.shownBeams();
  ASSERT_FALSE(beams.entryOfBeam.empty());
  // Picking only samples the view, so the list of drawn beams is checked as well: nothing from
  // outside sub may have a beam, not even one too small for the grid to hit.
  for (FileTree::Index n : beams.entryOfBeam)
    EXPECT_TRUE(below(sub, n)) << nameOf(n) << " is drawn";
  for (const char* outside : {"a", "other", "d"})
    EXPECT_EQ(beams.beamOf(node(outside)), ShownBeams::kNoBeam) << outside;
  EXPECT_EQ(trailCaptions(), (std::vector<std::string>{"top", "sub"}));
  EXPECT_GT(rig.control(kBackButton)->width(), 0);

  EXPECT_TRUE(send(Message::Type::KeyDown, VK_BACK));  // Backspace presses Back
  EXPECT_EQ(s.shownRoot(), 0u);
  EXPECT_EQ(rig.control(kBackButton)->width(), 0) << "nothing to go back to";
  EXPECT_EQ(trailCaptions(), (std::vector<std::string>{"top"}));
  // The view is sampled anew, since the picks gathered inside sub say nothing about the whole
  // tree.
  const std::vector<FileTree::Index> all = pickedAnywhere();
  EXPECT_NE(std::find(all.begin(), all.end(), node("a")), all.end()) << "a is picked again";
}

TEST_F(NavigationTest, EnterTheTrailAndBackGoThroughTheHistory) {
  ASSERT_TRUE(pointAt("sub"));
  EXPECT_TRUE(send(Message::Type::KeyDown, VK_RETURN));  // Enter on the folder's beam
  ASSERT_EQ(s.shownRoot(), node("sub"));
  ASSERT_TRUE(pointAt("deep") || pointAt("c"));
  // Either beam may be the one that can be hit. On deep itself, Enter goes in; on the file c it
  // must be refused, and the path is used instead. Both branches add one step to the history,
  // which the steps back below count on.
  if (!s.files().isFile(s.selectedNode)) {
    EXPECT_TRUE(send(Message::Type::KeyDown, VK_RETURN));
  } else {
    EXPECT_FALSE(send(Message::Type::KeyDown, VK_RETURN)) << "Enter on a file does nothing";
    // The path starts at the loaded folder, not at the shown one: sub is already shown here, and
    // the path still names it.
    ASSERT_TRUE(s.enterPath("sub/deep"));
  }
  ASSERT_EQ(s.shownRoot(), node("deep"));
  EXPECT_EQ(trailCaptions(), (std::vector<std::string>{"top", "sub", "deep"}));
  // The loaded path has its symbolic links resolved, and the temporary folder may be reached
  // through one, so the expected text is made canonical too.
  EXPECT_EQ(rig.control(kTrailFirst + 2)->tooltip(), "Show " + fs::canonical(top).string() + "/sub/deep");

  // A click on the trail is a new step in the history and does not cut it short. The folders shown
  // so far are top, sub, deep, top, so going back gives deep, sub and top, and then there is
  // nothing left.
  clickControl(kTrailFirst);  // the loaded folder
  EXPECT_EQ(s.shownRoot(), 0u);
  clickControl(kBackButton);  // back to where the trail was clicked
  EXPECT_EQ(s.shownRoot(), node("deep"));
  EXPECT_TRUE(s.goBack());
  EXPECT_EQ(s.shownRoot(), node("sub"));
  EXPECT_TRUE(s.goBack());
  EXPECT_FALSE(s.goBack());
  EXPECT_EQ(s.shownRoot(), 0u);

  // A path that is not there or names a file is refused; the dot stands for the loaded folder and
  // is accepted even when that is already shown.
  EXPECT_FALSE(s.enterPath("nothing"));
  EXPECT_FALSE(s.enterPath("a")) << "a file";
  EXPECT_TRUE(s.enterPath("."));
  EXPECT_EQ(s.shownRoot(), 0u);
}

// A trail deeper than the row holds keeps the loaded folder and the deepest
// folders; the first after the gap says so, and shows its own folder.
TEST_F(NavigationTest, ADeepTrailKeepsTheLoadedFolderAndTheDeepestOnes) {
  fixtures::makeDir(top + "/chain");
  fixtures::makeChain(top + "/chain", 12, "level", 4096);
  ASSERT_TRUE(loaded(top));
  std::string path = "chain";
  // Twelve levels below chain, with top and chain above them, make the trail of 14 expected
  // further down.
  for (int i = 0; i < 12; ++i) path += "/level";
  ASSERT_TRUE(s.enterPath(path));
  const std::vector<std::string> captions = trailCaptions();
  ASSERT_GE(captions.size(), 3u);
  EXPECT_LE(captions.size(), static_cast<size_t>(kTrailSlots));
  EXPECT_EQ(captions.front(), "top");
  EXPECT_EQ(captions[1], "... level");
  EXPECT_EQ(captions.back(), "level");
  for (size_t i = 2; i < captions.size(); ++i) EXPECT_EQ(captions[i], "level");
  const size_t depth = s.navigation().trail().size();  // top, chain, 12 levels
  ASSERT_EQ(depth, 14u);
  clickControl(kTrailFirst + 1);  // the folder behind "... level"
  // The second caption is followed by captions.size() - 2 deeper folders, and entering its folder
  // takes exactly those off the trail. With 6 captions, 4 would go and 10 of the 14 remain.
  EXPECT_EQ(s.navigation().trail().size(), depth - (captions.size() - 2));
}

TEST_F(NavigationTest, TheWheelZoomsByAFactorANotchWithinTheLimits) {
  // One notch is a delta of 120 and multiplies the distance by 0.85, so 30 becomes 25.5.
  ASSERT_TRUE(send(Message::Type::MouseWheel, 0, 1, 120));
  EXPECT_FLOAT_EQ(s.view.targetDistance, 30.0f * 0.85f);
  // Two notches the other way divide by 0.85 twice: 25.5 becomes 35.29, which is 30 / 0.85.
  // Notches in opposite directions thus cancel out.
  send(Message::Type::MouseWheel, 0, 1, -240);
  EXPECT_FLOAT_EQ(s.view.targetDistance, 30.0f / 0.85f);
  // Forty notches would bring the distance to about 0.05; the limit stops it at 7.
  send(Message::Type::MouseWheel, 0, 1, 120 * 40);
  EXPECT_EQ(s.view.targetDistance, 7.0f) << "no nearer than dragging allows";

  s.setOrtho(true);
  // In the orthographic view the wheel changes the size of the view, here from 25 to 21.25. The
  // distance reads 25 afterwards, without the factor.
  send(Message::Type::MouseWheel, 0, 1, 120);
  EXPECT_FLOAT_EQ(s.orthoSize, 25.0f * 0.85f);
  EXPECT_EQ(s.view.targetDistance, 25.0f);
  const Camera& cam = *s.getCamera();
  // No frame runs between the wheel and this check, so handling the message has to renew the
  // projection itself.
  EXPECT_EQ(s.projection, matrixOrthoLH(s.orthoSize, s.orthoSize, cam.nearPlane, cam.farPlane));
  send(Message::Type::MouseWheel, 0, 1, 120 * 40);
  EXPECT_EQ(s.orthoSize, 5.0f);
}

// Home: every drawn beam of the shown tree inside the view, in either projection.
TEST_F(NavigationTest, HomeFitsTheViewToTheShownTree) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "ortho" : "perspective");
    s.setOrtho(ortho);
    for (const char* shown : {".", "sub/deep"}) {
      ASSERT_TRUE(s.enterPath(shown));
      // The view is spoilt first; otherwise Home could do nothing and still pass, because the
      // folder may already fit after it was entered.
      s.view.targetDistance = 200.0f;  // far away, and turned
      s.view.targetYaw = 2.0f;
      s.view.targetPitch = -0.7f;
      frame(0, 0);
      EXPECT_TRUE(send(Message::Type::KeyDown, VK_HOME));
      // Home sets the view's targets; this frame brings the camera to them before its matrices are
      // read.
      frame(0, 0);
      Vector4 lo, hi;
      ASSERT_TRUE(drawnBox(&lo, &hi));
      float extent = 0.0f;
      // Each bit of corner picks the low or the high side of one axis: corner 5 is high x, low y,
      // high z. The box encloses all drawn beams, so its corners inside the view are a stricter
      // demand than the beams alone would be.
      for (int corner = 0; corner < 8; ++corner) {
        const Vector4 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                        (corner & 4) ? hi.z : lo.z);
        const Vector4 v = vec4Transform(vec4Transform(p, s.getCamera()->getViewMatrix()),
                                        s.getProjection());
        // Divided by w, positions in the view run from -1 to 1 on both axes, whatever the
        // projection.
        EXPECT_LE(std::fabs(v.x / v.w), 1.0f) << shown;
        EXPECT_LE(std::fabs(v.y / v.w), 1.0f) << shown;
        extent = std::max({extent, std::fabs(v.x / v.w), std::fabs(v.y / v.w)});
      }
      // Fitting alone would also hold for a tiny tree seen from afar, so at least one corner has
      // to come close to an edge.
      EXPECT_GT(extent, 0.8f) << shown << ": the tree fills the view";
    }
  }
}

TEST_F(NavigationTest, HelpOpensWithF1OrQuestionMarkAndEscapeClosesIt) {
  EXPECT_TRUE(send(Message::Type::KeyDown, VK_F1));
  ASSERT_TRUE(s.helpOverlay().visible());
  EXPECT_NE(s.helpOverlay().texts().find("Double-click, Enter\tgo into the folder"), std::string::npos);
  EXPECT_NE(s.helpOverlay().texts().find("Escape\tclose the help, a load, the search, the choice"),
            std::string::npos)
      << "every line whole:\n" << s.helpOverlay().texts();
  // The return value shows that the open help swallowed the key before anything else could act on
  // it.
  EXPECT_TRUE(send(Message::Type::KeyDown, 'X')) << "the help takes every key: no Exit";
  EXPECT_TRUE(send(Message::Type::KeyDown, VK_BACK));
  EXPECT_EQ(s.shownRoot(), 0u);
  EXPECT_TRUE(send(Message::Type::KeyDown, VK_ESCAPE));
  EXPECT_FALSE(s.helpOverlay().visible());
  // An Escape that closes nothing has to be reported as not taken.
  EXPECT_FALSE(send(Message::Type::KeyDown, VK_ESCAPE)) << "nothing left to close";
  // The question mark comes as text, not as a key code, and opens and closes the help in turn;
  // other text is left alone.
  EXPECT_TRUE(typeText("?"));
  EXPECT_TRUE(s.helpOverlay().visible());
  EXPECT_TRUE(typeText("?"));
  EXPECT_FALSE(s.helpOverlay().visible());
  EXPECT_FALSE(typeText("x"));
}

TEST_F(NavigationTest, TheDetailsTitleAndChooserFollowTheLoadedFolder) {
  const std::string real = fs::canonical(top).string();
  EXPECT_EQ(s.loadedPath(), real);
  EXPECT_EQ(windowTitle(), real + " \u2014 " + kTitle);
  EXPECT_EQ(s.chooserStartFolder(), real);
  ASSERT_TRUE(pointAt("sub"));
  // sub holds b with 30 KiB and deep with 20 KiB, 51,200 bytes of the 102,400 in top. Its parent
  // is the loaded folder, so both shares are the same 50 %.
  EXPECT_EQ(rig.control(kDetailsText)->textUtf8(),
            "Path: " + real + "/sub\nSize: 50.0 KiB (51,200 bytes)\nOn disk: 0 bytes\n"
            "Share: 50.0 % of its folder, 50.0 % of the whole tree\nContains: 2 files, 1 folder");

  // A failed load does not keep the tree loaded before it: title, details and trail all go back to
  // empty.
  EXPECT_FALSE(loaded(tmp / "missing"));
  EXPECT_EQ(windowTitle(), kTitle) << "nothing loaded";
  EXPECT_EQ(rig.control(kDetailsText)->textUtf8(), "");
  EXPECT_EQ(trailCaptions(), std::vector<std::string>{});
}

TEST_F(NavigationTest, RescanLoadsTheShownFolderAgain) {
  ASSERT_TRUE(s.enterPath("sub"));
  fixtures::makeFile(top + "/sub/new", 8 << 10);
  EXPECT_GT(rig.control(kRescanButton)->width(), 0);
  EXPECT_TRUE(send(Message::Type::KeyDown, VK_F5));
  s.waitForLoad();
  ASSERT_TRUE(s.hasTree());
  // The shown folder became the loaded one, so sub is now entry 0 and indices from before the
  // rescan no longer hold.
  EXPECT_EQ(nameOf(0), "sub");
  // b 30, c 20 and the new file 8 make 58; without a fresh read it would still be 50.
  EXPECT_EQ(s.files().kilobytes(0), 58);
  EXPECT_EQ(s.loadedPath(), fs::canonical(top).string() + "/sub");

  // Without a tree (a failed load), the last load is tried again.
  fs::rename(top + "/sub", top + "/moved");
  s.rescan();
  s.waitForLoad();
  EXPECT_FALSE(s.hasTree());
  fs::rename(top + "/moved", top + "/sub");
  s.dismissLoadFailure();
  s.rescan();
  s.waitForLoad();
  ASSERT_TRUE(s.hasTree());
  EXPECT_EQ(nameOf(0), "sub");
}

// A scan file: its recorded path is the loaded folder's; Rescan reads the
// file again and goes back into the folder shown.
TEST_F(NavigationTest, AScanFileShowsItsRecordedPathAndRescansItself) {
  const std::string file = tmp / "scan.json";
  // In this format a folder is an array whose first object describes the folder itself. The stream
  // is a temporary that closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(file) << "[1,2,{\"progname\":\"x\",\"timestamp\":1},\n"
                         "[{\"name\":\"/recorded/top\"},\n{\"name\":\"f\",\"asize\":9000},\n"
                         "[{\"name\":\"sub\"},\n{\"name\":\"g\",\"asize\":5000}]]]\n";
  ASSERT_TRUE(loaded(file));
  EXPECT_EQ(s.loadedPath(), "/recorded/top");
  EXPECT_EQ(windowTitle(), "/recorded/top \u2014 " + kTitle);
  // The recorded path need not exist on this machine, so the chooser opens where the scan file
  // lies.
  EXPECT_EQ(s.chooserStartFolder(), fs::canonical(tmp.path()).string());
  ASSERT_TRUE(s.enterPath("sub"));
  s.rescan();
  s.waitForLoad();
  ASSERT_TRUE(s.hasTree());
  // Unlike the rescan of a real folder, this one keeps top as the loaded root and shows sub inside
  // it, because the file can only be read as a whole.
  EXPECT_EQ(nameOf(0), "top");
  // Stops here if no folder is shown, so that a lost position fails by itself and not as a wrong
  // name.
  ASSERT_NE(s.shownRoot(), FileTree::kNone);
  EXPECT_EQ(nameOf(s.shownRoot()), "sub");
  EXPECT_EQ(trailCaptions(), (std::vector<std::string>{"top", "sub"}));
}

}  // namespace
}  // namespace arbolux::test
