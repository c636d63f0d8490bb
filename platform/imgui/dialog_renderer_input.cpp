/*
 * Queues mouse, key and text messages and feeds them to ImGui over as many frames as it takes for
 * each change to be seen. ImGui reads input as a state once per frame, so a press and release
 * applied together would vanish. beginFrame() therefore takes messages in order until one clashes
 * with a change already made, and leaves that one and those behind it for the next frame. It
 * should run before ImGui::NewFrame(), with the right ImGui context current.
 */
#include "platform/imgui/dialog_renderer_input.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>

namespace arbolux {

namespace {

void setKey(ImGuiIO& io, uint32_t virtualKey, bool down) {
  if (virtualKey < std::size(io.KeysDown)) io.KeysDown[virtualKey] = down;
  // The modifier flags are derived from the key table after each change, so the two cannot
  // disagree.
  io.KeyShift = io.KeysDown[VK_SHIFT];
  io.KeyCtrl = io.KeysDown[VK_CONTROL];
  io.KeyAlt = io.KeysDown[VK_MENU];
}

}  // namespace

void ImGuiInputFeed::feed(const Message& message) {
  switch (message.type) {
    case Message::Type::MouseMove:
    case Message::Type::MouseDown:
    case Message::Type::MouseUp:
    case Message::Type::MouseWheel:
    case Message::Type::KeyDown:
    case Message::Type::KeyUp:
    case Message::Type::Text:
      queue_.push_back(message);
      break;
    default:
      break;
  }
}

void ImGuiInputFeed::beginFrame() {
  // The record starts empty each frame, so the first waiting message is always accepted and the
  // queue keeps moving.
  FrameChanges changes;
  while (!queue_.empty() && take(queue_.front(), &changes)) queue_.pop_front();
}

// A new position after a button or the wheel changed this frame waits.
bool ImGuiInputFeed::takePosition(const Message& message, FrameChanges* changes) {
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 position(static_cast<float>(message.x), static_cast<float>(message.y));
  // An unchanged position is no movement, so a click on the spot does not have to wait.
  if (io.MousePos.x == position.x && io.MousePos.y == position.y) return true;
  if (changes->button || changes->wheel) return false;
  io.MousePos = position;
  changes->moved = true;
  return true;
}

bool ImGuiInputFeed::take(const Message& message, FrameChanges* changes) {
  ImGuiIO& io = ImGui::GetIO();
  switch (message.type) {
    case Message::Type::MouseMove:
      return takePosition(message, changes);
    case Message::Type::MouseDown:
    case Message::Type::MouseUp: {
      if (!takePosition(message, changes)) return false;
      const bool down = message.type == Message::Type::MouseDown;
      // Unknown buttons and repeated states are consumed without effect; returning false for them
      // would hold up the queue.
      if (message.button >= kButtons || io.MouseDown[message.button] == down) return true;
      // With down and up of one button queued, the down is applied now and the up in the next
      // frame, so ImGui sees the click.
      if (changes->changed.test(message.button) || changes->wheel) return false;
      io.MouseDown[message.button] = down;
      changes->changed.set(message.button);
      changes->button = true;
      return true;
    }
    case Message::Type::MouseWheel:
      if (changes->moved || changes->button) return false;
      // A delta of 120 makes one wheel step and 60 half a step; several wheel messages in one
      // frame add up.
      io.MouseWheel += static_cast<float>(message.wheelDelta) / 120.0f;
      changes->wheel = true;
      return true;
    case Message::Type::KeyDown:
    case Message::Type::KeyUp: {
      const bool down = message.type == Message::Type::KeyDown;
      const uint32_t key = message.virtualKey;
      // Auto-repeat presses end here, because the key is already down.
      if (key >= kKeys || key >= std::size(io.KeysDown) || io.KeysDown[key] == down) return true;
      // A modifier that changes after a key went down in the same frame
      // would change what that press means (Ctrl let go before the A of
      // Ctrl+A is up).
      const bool modifier = key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
      if (changes->changed.test(kButtons + key) || changes->text || (modifier && changes->pressed))
        return false;
      setKey(io, key, down);
      changes->changed.set(kButtons + key);
      changes->key = true;
      changes->pressed = changes->pressed || down;
      return true;
    }
    case Message::Type::Text:
      // Text waits behind a key or button change, and keys wait behind text, so typing and editing
      // keys take effect in the order they came.
      if (changes->key || changes->button) return false;
      io.AddInputCharactersUTF8(message.text.c_str());
      changes->text = true;
      return true;
    default:
      return true;
  }
}

void ImGuiInputFeed::releaseAll() {
  // Waiting messages go too; otherwise a queued press would hold a key down again after the
  // release.
  queue_.clear();
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
  io.KeyShift = io.KeyCtrl = io.KeyAlt = io.KeySuper = false;
  io.MouseWheel = 0.0f;
}

}  // namespace arbolux
