// The control panel: the controls as created, and their layout for a size.
#include <vector>

#include "tests/app/scene_rig.h"

namespace arbolux::test {
namespace {

// One expected control as created, before any layout. A hotkey of 0 means that the control has
// none.
struct ControlRow {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, w, h;
  uint32_t hotkey;
};

// The seven of the panel, then "Cancel", hidden until a load runs; the
// reading aids follow.
TEST(ControlPanelTest, CreatesTheEightControlsInOrderFirst) {
  SceneRig rig;
  const ControlRow rows[] = {
      {kLoadDirectoryButton, ControlKind::Button, "Load Directory...", 0, 0, 120, 35, 0x4C},
      {kTwoDViewButton, ControlKind::Button, "2D View", 30, 430, 120, 35, 0x32},
      {kExitButton, ControlKind::Button, "Exit...", 30, 430, 120, 35, 0x58},
      {kHeaderText, ControlKind::Static, "Load a directory to display", 20, 20, 620, 300, 0},
      {kBodyText, ControlKind::Static, "", 20, 55, 620, 300, 0},
      {kOrthoBox, ControlKind::CheckBox, "Ortho", 170, 450, 60, 24, 0x43},
      {kFogBox, ControlKind::CheckBox, "Fog", 170, 450, 60, 24, 0x46},
      {kCancelButton, ControlKind::Button, "Cancel", 0, 0, 120, 35, 0x1B},
  };
  const auto& controls = rig.panel.controls();
  // Stops the test before the loop would read past the end if controls are missing.
  ASSERT_GE(controls.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const Control& c = *controls[i];
    const ControlRow& r = rows[i];
    SCOPED_TRACE(r.text);
    EXPECT_EQ(c.id(), r.id);
    EXPECT_EQ(c.kind(), r.kind);
    EXPECT_EQ(c.textUtf8(), r.text);
    EXPECT_EQ(c.x(), r.x);
    EXPECT_EQ(c.y(), r.y);
    EXPECT_EQ(c.width(), r.w);
    EXPECT_EQ(c.height(), r.h);
    EXPECT_EQ(c.hotkey(), r.hotkey);
    EXPECT_FALSE(c.checked());
    // Visible for all but "Cancel", as no load is running here.
    EXPECT_EQ(c.visible(), r.id != kCancelButton);
  }
  for (int id : {kHeaderText, kBodyText}) {
    const Control& text = *rig.control(id);
    EXPECT_EQ(text.textColor(), 0xFFFF0000u);
    EXPECT_EQ(text.elements().at(0).textFormat, uint32_t{DT_WORDBREAK});
    // With the heights below, index 2 gives the header 30 and index 3 gives the body 24. Index 1,
    // with 18, is the one the layout test expects on the buttons.
    EXPECT_EQ(text.elements().at(0).fontIndex, id == kHeaderText ? 2u : 3u);
  }
  const auto& fonts = rig.panel.fonts();
  ASSERT_GE(fonts.size(), 4u);
  const int heights[] = {18, 30, 24};
  // Starts at 1 because font 0 is not checked here, hence the i - 1 for the heights.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(fonts[i].face, "Comic Sans MS");
    EXPECT_EQ(fonts[i].height, heights[i - 1]);
    EXPECT_EQ(fonts[i].weight, 700);
  }
  EXPECT_TRUE(rig.panel.visible());
}

// After the seven and "Cancel": the details text, Back, Rescan and the trail's buttons;
// every control with a hotkey names it in its tooltip.
TEST(ControlPanelTest, AddsTheDetailsBackRescanAndTheTrail) {
  SceneRig rig;
  const auto& controls = rig.panel.controls();
  // The eight controls of the test above, the details text, "Back" and "Rescan" make 11, and the
  // trail's buttons follow from index 11 on.
  ASSERT_GE(controls.size(), 11u + kTrailSlots);
  EXPECT_EQ(controls[8]->id(), kDetailsText);
  EXPECT_EQ(controls[8]->kind(), ControlKind::Static);
  EXPECT_GT(controls[8]->textLimit(), 1000u) << "a long path stays whole";
  EXPECT_EQ(controls[9]->textUtf8(), "Back");
  EXPECT_EQ(controls[9]->hotkey(), uint32_t{VK_BACK});
  EXPECT_EQ(controls[10]->textUtf8(), "Rescan");
  EXPECT_EQ(controls[10]->hotkey(), uint32_t{VK_F5});
  for (int slot = 0; slot < kTrailSlots; ++slot) {
    EXPECT_EQ(controls[11 + slot]->id(), kTrailFirst + slot);
    EXPECT_EQ(controls[11 + slot]->kind(), ControlKind::Button);
  }
  const std::pair<int, const char*> tooltips[] = {
      {kLoadDirectoryButton, "Key: L"}, {kTwoDViewButton, "Key: 2"}, {kExitButton, "Key: X"},
      {kOrthoBox, "Key: C"},           {kFogBox, "Key: F"},         {kBackButton, "Key: Backspace"},
      {kRescanButton, "Key: F5"},
  };
  for (const auto& [id, tooltip] : tooltips) EXPECT_EQ(rig.control(id)->tooltip(), tooltip);
  // Nothing loaded: Back, Rescan and the trail take no room.
  rig.scene.layoutControls();
  // The trail is checked by its first slot. Zero width takes the buttons out of the layout without
  // removing them, so their places in the list stay fixed.
  for (int id : {int{kBackButton}, int{kRescanButton}, int{kTrailFirst}})
    EXPECT_EQ(rig.control(id)->width(), 0) << id;
}

// A window size with the positions and sizes expected for it. The three buttons share one row and
// one size, so only their x differs, and the two boxes share one x.
struct LayoutCase {
  const char* name;
  int width, height;
  int buttonX[3], buttonY, buttonW, buttonH;
  int boxX, orthoY, fogY;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, FollowsTheSize) {
  const LayoutCase& c = GetParam();
  SceneRig rig(c.width, c.height);
  rig.scene.layoutControls();
  for (int id : {kLoadDirectoryButton, kTwoDViewButton, kExitButton}) {
    const Control& b = *rig.control(id);
    SCOPED_TRACE(id);
    // Uses the identity as an index, which works only while the three button identities follow
    // each other in this order.
    EXPECT_EQ(b.x(), c.buttonX[id - kLoadDirectoryButton]);
    EXPECT_EQ(b.y(), c.buttonY);
    EXPECT_EQ(b.width(), c.buttonW);
    EXPECT_EQ(b.height(), c.buttonH);
    // Both elements of a button are checked, since a font set on just one would leave the other
    // with a different text size.
    EXPECT_EQ(b.elements().at(0).fontIndex, 1u);
    EXPECT_EQ(b.elements().at(1).fontIndex, 1u);
  }
  // "Cancel" takes the place of "Load Directory..." while a load runs.
  const Control& cancel = *rig.control(kCancelButton);
  EXPECT_EQ(std::vector<int>({cancel.x(), cancel.y(), cancel.width(), cancel.height()}),
            std::vector<int>({c.buttonX[0], c.buttonY, c.buttonW, c.buttonH}));
  EXPECT_EQ(rig.control(kOrthoBox)->x(), c.boxX);
  EXPECT_EQ(rig.control(kOrthoBox)->y(), c.orthoY);
  EXPECT_EQ(rig.control(kFogBox)->x(), c.boxX);
  EXPECT_EQ(rig.control(kFogBox)->y(), c.fogY);
  EXPECT_EQ(rig.control(kOrthoBox)->width(), 60);  // check boxes keep their size
  EXPECT_EQ(rig.control(kFogBox)->height(), 24);
  // The static texts do not move.
  EXPECT_EQ(rig.control(kHeaderText)->y(), 20);
  EXPECT_EQ(rig.control(kBodyText)->y(), 55);
  EXPECT_EQ(rig.control(kBodyText)->width(), 620);
}

// The expected numbers are fixed shares of the window. For 800 by 600 the buttons start at 2, 22
// and 80 percent of the width (16, 176, 640) and at 88 percent of the height (528), and measure 18
// by 10 percent (144 by 60). The boxes stand at 45 percent of the width (360) and at 89 and 93
// percent of the height (534, 558). A window of zero size must give zeros and not fail.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(LayoutCase{"W800H600", 800, 600, {16, 176, 640}, 528, 144, 60, 360, 534, 558},
                      LayoutCase{"W1000H700", 1000, 700, {20, 220, 800}, 616, 180, 70, 450, 623, 651},
                      LayoutCase{"Zero", 0, 0, {0, 0, 0}, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlPanelTest, ANewSizeIsNoticedAndLaidOutAgain) {
  SceneRig rig(800, 600);
  rig.scene.layoutControls();
  // layoutControls remembers the size it worked with, so right after it nothing counts as changed.
  EXPECT_FALSE(rig.scene.layoutSizeChanged());
  rig.host.width = 1000;
  rig.host.height = 700;
  EXPECT_TRUE(rig.scene.layoutSizeChanged());
  // Asking about the change does not settle it; the new layout does. The buttons then move to 88
  // percent of 700, which is 616.
  rig.scene.layoutControls();
  EXPECT_FALSE(rig.scene.layoutSizeChanged());
  EXPECT_EQ(rig.control(kLoadDirectoryButton)->y(), 616);
}

}  // namespace
}  // namespace arbolux::test
