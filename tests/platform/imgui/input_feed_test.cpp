// The ImGui input feed: messages that came between two frames reach ImGui
// spread over as many frames as it takes to see each of them, in order.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/imgui/dialog_renderer_input.h"

namespace arbolux {
namespace {

Message key(uint32_t virtualKey, bool down) {
  Message m;
  m.type = down ? Message::Type::KeyDown : Message::Type::KeyUp;
  m.virtualKey = virtualKey;
  return m;
}
Message button(bool down, int x, int y) {
  Message m;
  m.type = down ? Message::Type::MouseDown : Message::Type::MouseUp;
  m.button = Message::Left;
  m.x = x;
  m.y = y;
  return m;
}
Message move(int x, int y) {
  Message m;
  m.type = Message::Type::MouseMove;
  m.x = x;
  m.y = y;
  return m;
}
Message text(const std::string& utf8) {
  Message m;
  m.type = Message::Type::Text;
  m.text = utf8;
  return m;
}

class InputFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  // What ImGui sees in each frame until the queue is empty: held keys and
  // buttons as letters ("C" Ctrl, "A", "S" Shift, "B" Backspace, "L" the left
  // button at its position) and the text of the frame.
  std::vector<std::string> frames(const std::vector<Message>& messages) {
    for (const Message& m : messages) feed_.feed(m);
    std::vector<std::string> seen;
    for (int i = 0; i < 20 && (i == 0 || feed_.pending()); ++i) {
      feed_.beginFrame();
      ImGuiIO& io = ImGui::GetIO();
      std::string frame;
      if (io.KeyCtrl) frame += "C";
      if (io.KeyShift) frame += "S";
      if (io.KeysDown['A']) frame += "A";
      if (io.KeysDown[VK_BACK]) frame += "B";
      if (io.MouseDown[0])
        frame += "L@" + std::to_string(static_cast<int>(io.MousePos.x)) + "," +
                 std::to_string(static_cast<int>(io.MousePos.y));
      for (ImWchar c : io.InputQueueCharacters)
        frame += "'" + std::string(1, static_cast<char>(c)) + "'";
      io.InputQueueCharacters.resize(0);
      seen.push_back(frame.empty() ? "-" : frame);
    }
    return seen;
  }

  ImGuiContext* context_ = nullptr;
  ImGuiInputFeed feed_;
};

struct FeedCase {
  const char* name;
  std::vector<Message> messages;
  std::vector<std::string> frames;
};

class InputFeedCases : public InputFeedTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(InputFeedCases, EachChangeIsSeenInOrder) {
  EXPECT_EQ(frames(GetParam().messages), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, InputFeedCases,
    ::testing::Values(
        FeedCase{"ATapOfAKeyIsHeldForAFrame", {key('A', true), key('A', false)}, {"A", "-"}},
        FeedCase{"CtrlAAllBetweenTwoFrames",
                 {key(VK_CONTROL, true), key('A', true), key('A', false), key(VK_CONTROL, false)},
                 {"CA", "-"}},
        FeedCase{"CtrlLetGoBeforeTheA",
                 {key(VK_CONTROL, true), key('A', true), key(VK_CONTROL, false), key('A', false)},
                 {"CA", "-"}},
        FeedCase{"AThenCtrlIsNoCtrlA",
                 {key('A', true), key(VK_CONTROL, true), key('A', false), key(VK_CONTROL, false)},
                 {"A", "C", "-"}},
        FeedCase{"CtrlATwice",
                 {key(VK_CONTROL, true), key('A', true), key('A', false), key(VK_CONTROL, false),
                  key(VK_CONTROL, true), key('A', true), key('A', false), key(VK_CONTROL, false)},
                 {"CA", "-", "CA", "-"}},
        FeedCase{"TextThenABackspaceKeepTheirOrder",
                 {text("x"), key(VK_BACK, true), key(VK_BACK, false), text("y")},
                 {"'x'", "B", "-", "'y'"}},
        FeedCase{"AKeyThenTextKeepTheirOrder",
                 {key(VK_SHIFT, true), text("Q"), key(VK_SHIFT, false)},
                 {"S", "S'Q'", "-"}},
        FeedCase{"AClickIsHeldForAFrameWhereItHappened",
                 {move(5, 6), button(true, 10, 20), button(false, 10, 20), move(300, 300)},
                 {"L@10,20", "-", "-"}},
        FeedCase{"TwoClicksAreTwoClicks",
                 {button(true, 1, 1), button(false, 1, 1), button(true, 1, 1), button(false, 1, 1)},
                 {"L@1,1", "-", "L@1,1", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl held since an earlier frame; A tapped and Ctrl let go before the next
// frame: that frame still sees Ctrl with the A (select all in a text field).
TEST_F(InputFeedTest, CtrlHeldFromBeforeStaysDownForTheA) {
  EXPECT_EQ(frames({key(VK_CONTROL, true)}), std::vector<std::string>{"C"});
  EXPECT_EQ(frames({key('A', true), key('A', false), key(VK_CONTROL, false)}),
            (std::vector<std::string>{"CA", "-"}));
}

TEST_F(InputFeedTest, ReleasingAllForgetsTheQueue) {
  feed_.feed(key('A', true));
  feed_.feed(key('A', false));
  feed_.beginFrame();
  EXPECT_TRUE(feed_.pending());
  feed_.releaseAll();
  EXPECT_FALSE(feed_.pending());
  EXPECT_FALSE(ImGui::GetIO().KeysDown['A']);
}

}  // namespace
}  // namespace arbolux
