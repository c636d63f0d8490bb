/*
 * Feeds hand-built input messages to a Dialog and checks three results together: whether msgProc
 * took the message, the state of the controls, and the events the callback received. The fixture
 * builds the same panel for each of its tests and appends every callback to a shared list. The
 * tests read that list right after msgProc returns, so they depend on callbacks running inside
 * that call. The tests outside the fixture build their own Dialog or a bare Control to check
 * fonts, text limits, decoding and tooltips.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace arbolux {
namespace {

struct Event {
  uint32_t kind;
  int id;
  Control* control;
  void* user;
  // Read inside the callback. Asking the control later could not show whether the toggle came
  // before or after the report.
  bool checkedThen;
};

// The button defaults to left for moves too; fields not set here keep the defaults of Message.
Message mouse(Message::Type type, int x, int y, uint8_t button = Message::Left) {
  Message m;
  m.type = type;
  m.x = x;
  m.y = y;
  m.button = button;
  return m;
}
Message press(int x, int y) { return mouse(Message::Type::MouseDown, x, y); }
Message release(int x, int y) { return mouse(Message::Type::MouseUp, x, y); }
Message keyDown(uint32_t vk, bool alt = false) {
  Message m;
  m.type = Message::Type::KeyDown;
  m.virtualKey = vk;
  m.alt = alt;
  return m;
}

// A panel like the program's: two buttons, a static text and two check boxes
// that share the letter-C hotkey.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.setCallback(
        [this](uint32_t kind, int id, Control* control, void* user) {
          events.push_back({kind, id, control, user, control->checked()});
        },
        &userToken);
    // The four numbers are x, y, width and height, with the right and bottom edges outside: this
    // button covers x 0 to 119 and y 0 to 34. The tests' click points depend on these rectangles,
    // and the hotkey test on the order of the calls.
    load = dialog.addButton(0, "Load Directory...", 0, 0, 120, 35, 'L');
    exit = dialog.addButton(2, "Exit...", 200, 0, 120, 35, 'X');
    text = dialog.addStatic(3, "Load a directory to display", 20, 100, 620, 300);
    ortho = dialog.addCheckBox(5, "Ortho", 170, 450, 60, 24, false, 'C');
    fog = dialog.addCheckBox(6, "Fog", 170, 480, 60, 24, false, 'C');
  }

  Dialog dialog;
  // Only its address matters: it shows that the callback gets back the pointer given to
  // setCallback.
  int userToken = 0;
  std::vector<Event> events;
  Control *load, *exit, *text, *ortho, *fog;
};

TEST_F(DialogTest, ClickIsPressAndReleaseInsideTheSameControlAndFiresOnce) {
  // A press only arms the control: it takes the focus and looks pressed, but nothing is reported
  // until the release.
  EXPECT_TRUE(dialog.msgProc(press(10, 10)));
  EXPECT_TRUE(load->pressed());
  EXPECT_TRUE(load->hasFocus());
  EXPECT_EQ(dialog.focus(), load);
  EXPECT_TRUE(events.empty());

  // The release point differs from the press point but is still within the 120 by 35 button, so it
  // counts as a click.
  EXPECT_TRUE(dialog.msgProc(release(100, 30)));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EVENT_BUTTON_CLICKED);
  EXPECT_EQ(events[0].id, 0);
  EXPECT_EQ(events[0].control, load);
  EXPECT_EQ(events[0].user, &userToken);
  EXPECT_FALSE(load->pressed());

  // The click has ended, so a second release has no press to complete and is left to others.
  EXPECT_FALSE(dialog.msgProc(release(10, 10)));
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(DialogTest, ReleaseAwayFromThePressedControlFiresNothing) {
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  // The release is taken although it fires nothing, because it ends a press that the panel had
  // taken. Exit does not fire either, as the press was not on it.
  EXPECT_TRUE(dialog.msgProc(release(210, 10)));  // over the other button
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  EXPECT_TRUE(dialog.msgProc(release(500, 300)));  // over nothing
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(load->pressed());
  EXPECT_FALSE(exit->pressed());
}

TEST_F(DialogTest, PressesThatHitNoControlAreNotTaken) {
  // The points test the edges: x 120 is the first column past Load, and -1 the last one before it.
  // (60, 200) is inside the static text's rectangle, yet static texts let the press through.
  const struct { int x, y; const char* where; } cases[] = {
      {500, 40, "between the controls"}, {120, 10, "just right of the button"},
      {60, 200, "on the static text"}, {-1, 0, "left of the panel"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(dialog.msgProc(press(c.x, c.y))) << c.where;
    EXPECT_FALSE(dialog.msgProc(release(c.x, c.y))) << c.where;
  }
  // Both points are on Load, so it is the button and the message type that make the panel decline
  // them.
  EXPECT_FALSE(dialog.msgProc(mouse(Message::Type::MouseDown, 10, 10, Message::Right)));
  EXPECT_FALSE(dialog.msgProc(mouse(Message::Type::MouseMove, 10, 10)));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(dialog.focus(), nullptr);
}

TEST_F(DialogTest, CheckBoxClickTogglesThenReports) {
  // The first click turns the box on and the second turns it off again, with one event for each.
  for (bool expected : {true, false}) {
    ASSERT_TRUE(dialog.msgProc(press(175, 460)));
    ASSERT_TRUE(dialog.msgProc(release(175, 460)));
    EXPECT_EQ(ortho->checked(), expected);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EVENT_CHECKBOX_CHANGED);
    EXPECT_EQ(events.back().id, 5);
    EXPECT_EQ(events.back().checkedThen, expected);
  }
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FALSE(fog->checked());
}

TEST_F(DialogTest, HotkeyGoesToTheFirstControlInTheOrderAdded) {
  // One key down does the work of a whole click, with no release needed. Ortho was added before
  // Fog, so it alone gets the C.
  EXPECT_TRUE(dialog.msgProc(keyDown('C')));
  EXPECT_TRUE(ortho->checked());
  EXPECT_FALSE(fog->checked());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EVENT_CHECKBOX_CHANGED);
  EXPECT_EQ(events[0].id, 5);

  EXPECT_TRUE(dialog.msgProc(keyDown('L')));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, EVENT_BUTTON_CLICKED);
  EXPECT_EQ(events[1].id, 0);
}

TEST_F(DialogTest, KeysWithoutAMatchingHotkeyAreNotTaken) {
  text->setHotkey('T');  // static texts never take input
  Message up = keyDown('L');
  up.type = Message::Type::KeyUp;
  // Key code 0 must not match, and the KeyUp carries Load's own L to show that hotkeys act on the
  // key going down only.
  for (const Message& m : {keyDown('T'), keyDown('Q'), keyDown(0), up})
    EXPECT_FALSE(dialog.msgProc(m)) << m.virtualKey;
  EXPECT_TRUE(events.empty());
}

TEST_F(DialogTest, ClearFocusDropsFocusAndPress) {
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  // Called between press and release: the press is forgotten, so the release at the same point is
  // not taken and no click is reported.
  dialog.clearFocus();
  EXPECT_EQ(dialog.focus(), nullptr);
  EXPECT_FALSE(load->hasFocus());
  EXPECT_FALSE(load->pressed());
  EXPECT_FALSE(dialog.msgProc(release(10, 10)));
  EXPECT_TRUE(events.empty());
  dialog.clearFocus();  // nothing focused: no effect
  EXPECT_EQ(dialog.focus(), nullptr);
}

TEST_F(DialogTest, FocusMovesToThePressedControl) {
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  ASSERT_TRUE(dialog.msgProc(release(10, 10)));
  ASSERT_TRUE(dialog.msgProc(press(210, 10)));
  EXPECT_FALSE(load->hasFocus());
  EXPECT_TRUE(exit->hasFocus());
}

TEST_F(DialogTest, ClearFocusFromTheCallbackEndsTheClickCleanly) {
  // Replaces the fixture's recorder. The callback runs while msgProc is still handling the
  // release, so the dialog must cope with losing its focus and press before that call returns.
  dialog.setCallback([this](uint32_t, int, Control*, void*) { dialog.clearFocus(); }, nullptr);
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  EXPECT_TRUE(dialog.msgProc(release(10, 10)));
  EXPECT_EQ(dialog.focus(), nullptr);
  EXPECT_FALSE(load->pressed());
}

TEST_F(DialogTest, HiddenPanelTakesNothing) {
  dialog.setVisible(false);
  EXPECT_FALSE(dialog.msgProc(press(10, 10)));
  EXPECT_FALSE(dialog.msgProc(release(10, 10)));
  EXPECT_FALSE(dialog.msgProc(keyDown('C')));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ortho->checked());
}

// A hidden control is passed over: a press there reaches the control under
// it (here a second button in the same place), its hotkey the next control
// with that key, and a release after it was hidden mid-click fires nothing.
TEST_F(DialogTest, HiddenControlsTakeNeitherMouseNorHotkey) {
  // Same rectangle and hotkey as Load, so either button could answer for the other; which one is
  // visible decides.
  Control* cancel = dialog.addButton(7, "Cancel", 0, 0, 120, 35, 'L');
  cancel->setVisible(false);
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  ASSERT_TRUE(dialog.msgProc(release(10, 10)));
  ASSERT_TRUE(dialog.msgProc(keyDown('L')));
  load->setVisible(false);
  ASSERT_TRUE(dialog.msgProc(keyDown('C')));  // the first of two with C is still shown
  EXPECT_FALSE(dialog.msgProc(keyDown('L')));
  EXPECT_FALSE(dialog.msgProc(press(10, 10)));
  cancel->setVisible(true);
  ASSERT_TRUE(dialog.msgProc(press(10, 10)));
  cancel->setVisible(false);
  // Still taken, since the press was, but the control that held it is hidden by now and reports
  // nothing.
  EXPECT_TRUE(dialog.msgProc(release(10, 10)));
  std::vector<int> ids;
  for (const Event& e : events) ids.push_back(e.id);
  // The two 0s are Load's click and its hotkey, and 5 is Ortho's C. Cancel's 7 is absent because
  // its only press ended hidden.
  EXPECT_EQ(ids, (std::vector<int>{0, 0, 5}));
}

TEST_F(DialogTest, PanelLocationOffsetsHitTests) {
  // Messages stay in window coordinates: (110, 60) is (10, 10) within the panel and hits Load,
  // while (10, 10) is now left of and above it.
  dialog.setLocation(100, 50);
  EXPECT_FALSE(dialog.msgProc(press(10, 10)));
  EXPECT_TRUE(dialog.msgProc(press(110, 60)));
  EXPECT_TRUE(dialog.msgProc(release(110, 60)));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 0);
}

TEST_F(DialogTest, GetControlByIdentityAndKind) {
  EXPECT_EQ(dialog.getControl(3), text);
  EXPECT_EQ(dialog.getControl(3, ControlKind::Static), text);
  // The kind works as a filter on top of the id: a control with the right id but another kind is
  // not returned.
  EXPECT_EQ(dialog.getControl(3, ControlKind::Button), nullptr);
  EXPECT_EQ(dialog.getControl(5, ControlKind::CheckBox), ortho);
  EXPECT_EQ(dialog.getControl(5, ControlKind::Static), nullptr);
  EXPECT_EQ(dialog.getControl(7), nullptr);
}

TEST(DialogFonts, SetFontGrowsTheTableAndKeepsTheDefault) {
  Dialog dialog;
  // Setting index 3 makes the table four entries long; entry 0 must keep its empty face and height
  // of 15.
  dialog.setFont(3, "Comic Sans MS", 24, 700);
  ASSERT_EQ(dialog.fonts().size(), 4u);
  EXPECT_TRUE(dialog.fonts()[0].face.empty());
  EXPECT_EQ(dialog.fonts()[0].height, 15);
  EXPECT_EQ(dialog.fonts()[3].face, "Comic Sans MS");
  EXPECT_EQ(dialog.fonts()[3].height, 24);
  EXPECT_EQ(dialog.fonts()[3].weight, 700);
}

// The limit counts characters, not bytes: 300 umlauts are 600 bytes and are cut to 259 characters,
// which is 518 bytes.
TEST(ControlText, CutAfter259Characters) {
  const std::string a300(300, 'a');
  std::string umlauts;  // 300 characters of two bytes each
  for (int i = 0; i < 300; ++i) umlauts += "\xC3\xA4";
  std::string emoji;  // four bytes each
  for (int i = 0; i < 260; ++i) emoji += "\xF0\x9F\x8C\xB3";
  const struct { std::string utf8; size_t length; char32_t last; } cases[] = {
      {a300, 259, U'a'},
      {std::string(259, 'b'), 259, U'b'},
      {std::string(12, 'c'), 12, U'c'},
      {umlauts, 259, U'\u00E4'},
      {emoji, 259, U'\U0001F333'},
  };
  for (const auto& c : cases) {
    Control control(nullptr, ControlKind::Static, 3);
    control.setTextUtf8(c.utf8);
    ASSERT_EQ(control.text().size(), c.length) << c.utf8.size();
    EXPECT_EQ(control.text().back(), c.last);
    // The kept text must be a prefix of the input bytes, so the cut never falls inside a
    // multi-byte character.
    EXPECT_EQ(control.textUtf8(), c.utf8.substr(0, control.textUtf8().size()));
  }
  Control control(nullptr, ControlKind::Static, 4);
  control.setText(std::u32string(400, U'x'));
  EXPECT_EQ(control.text().size(), Control::kMaxText);
  // The limit belongs to the control and applies to texts set afterwards: 1200 characters become
  // 1000.
  control.setTextLimit(1000);  // a text that needs more room
  control.setText(std::u32string(1200, U'y'));
  EXPECT_EQ(control.text().size(), 1000u);
}

// A tooltip shows once the pointer has rested on its control for the delay,
// counted in rendered frames; moving to another control starts it anew.
TEST(ControlTooltip, ShownAfterThePointerRests) {
  Dialog dialog;
  Control* load = dialog.addButton(0, "Load", 0, 0, 100, 40, 'L');
  Control* other = dialog.addButton(1, "Other", 200, 0, 100, 40);
  load->setTooltip("Key: L");
  dialog.addStatic(2, "text", 0, 100, 100, 40)->setTooltip("never: statics take no pointer");
  auto moveTo = [&](int x, int y) {
    Message m;
    m.type = Message::Type::MouseMove;
    m.x = x;
    m.y = y;
    dialog.msgProc(m);
  };
  moveTo(10, 10);
  // Two frames of 0.3 are too few and the third shows the tooltip. A changed delay has to run out
  // on that same frame, or these steps need new numbers.
  dialog.onRender(0.3f);  // the pointer arrives
  dialog.onRender(0.3f);
  EXPECT_EQ(dialog.tooltipControl(), nullptr);
  dialog.onRender(0.3f);
  EXPECT_EQ(dialog.tooltipControl(), load);
  moveTo(210, 10);  // no tooltip of its own
  for (int i = 0; i < 5; ++i) dialog.onRender(0.3f);
  EXPECT_EQ(dialog.tooltipControl(), nullptr);
  // The rest time counts even while a control has no tooltip, so one set after the wait shows at
  // once, without another frame.
  other->setTooltip("Key: none");
  EXPECT_EQ(dialog.tooltipControl(), other);
  // The old tooltip goes with the move itself, before the next frame is rendered.
  moveTo(20, 10);  // back on Load: the wait starts again
  EXPECT_EQ(dialog.tooltipControl(), nullptr);
  dialog.onRender(0.3f);
  EXPECT_EQ(dialog.tooltipControl(), nullptr);
  moveTo(10, 110);
  for (int i = 0; i < 5; ++i) dialog.onRender(0.3f);
  EXPECT_EQ(dialog.tooltipControl(), nullptr);
}

// A byte that is not part of a valid UTF-8 sequence becomes the character with that number. In the
// first case E4 would start a three-byte sequence, but an "s" follows, so it is read as U+00E4.
// Decoding resumes at the next byte, which is why the euro sign after FF survives.
TEST(ControlText, BytesOutsideValidSequencesStandForTheirOwnCode) {
  const struct { std::string utf8; std::u32string text; } cases[] = {
      {"K\xE4se", U"K\u00E4se"},
      {"K\xC3\xA4se", U"K\u00E4se"},
      {"\xE2\x82", U"\u00E2\u0082"},              // cut-off sequence
      {"\xC0\xAF", U"\u00C0\u00AF"},              // overlong form
      {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},    // surrogate
      {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},  // above U+10FFFF
      {"\xFF\xE2\x82\xAC", U"\u00FF\u20AC"},
  };
  for (const auto& c : cases) {
    Control control(nullptr, ControlKind::Static, 3);
    control.setTextUtf8(c.utf8);
    EXPECT_EQ(control.text(), c.text) << c.utf8;
  }
  Control control(nullptr, ControlKind::Static, 3);
  control.setTextUtf8("K\xE4se");
  // Writing the text back gives valid UTF-8, not the original bytes: the single E4 returns as C3
  // A4, so four bytes become five.
  EXPECT_EQ(control.textUtf8(), "K\xC3\xA4se");
}

// A modal dialog takes every mouse and key message while it is visible,
// also those that miss its controls; its controls still work as usual.
TEST_F(DialogTest, AModalDialogTakesEveryInputMessageWhileVisible) {
  Message text;
  text.type = Message::Type::Text;
  text.text = "a";
  Message resize;
  resize.type = Message::Type::Resize;
  // (700, 700) is outside every control and no control has the hotkey Q, so only being modal can
  // make the dialog take these. The same messages are sent before setModal, while modal and once
  // hidden.
  const Message misses[] = {press(700, 700), release(700, 700),
                            mouse(Message::Type::MouseMove, 700, 700), keyDown('Q'), text};
  for (const Message& m : misses) EXPECT_FALSE(dialog.msgProc(m)) << "not modal yet";
  dialog.setModal(640, 300);
  for (const Message& m : misses) EXPECT_TRUE(dialog.msgProc(m));
  EXPECT_FALSE(dialog.msgProc(resize)) << "window events are not its own";
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(dialog.msgProc(keyDown('L')));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 0);
  dialog.setVisible(false);
  for (const Message& m : misses) EXPECT_FALSE(dialog.msgProc(m)) << "hidden";
}

}  // namespace
}  // namespace arbolux
