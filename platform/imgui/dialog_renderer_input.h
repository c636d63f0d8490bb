#pragma once
// Hands window messages to the current ImGui context as its input.
#include <bitset>
#include <deque>

#include "ui/message.h"

namespace arbolux {

class ImGuiInputFeed {
 public:
  // Queues mouse position, buttons and wheel, keys by virtual-key code (with
  // the modifier state) and typed text, for the frames to come.
  void feed(const Message& message);
  // Before a frame: hands ImGui the queued messages in order, as many as
  // one frame can tell apart. ImGui samples held keys and buttons once per
  // frame, so the first message that would blur what this frame already
  // took waits for the next frame, with all after it: a second change of the
  // same key or button (a press and its release), a key after text or text
  // after a key (ImGui takes a frame's text before its keys), a move or the
  // wheel after a button changed, the wheel after a move.
  void beginFrame();
  // Messages wait for later frames.
  bool pending() const { return !queue_.empty(); }
  // Forgets the queue and lets go of every key and button ImGui believes held.
  void releaseAll();

 private:
  static constexpr size_t kButtons = 5, kKeys = 512;
  struct FrameChanges {
    std::bitset<kButtons + kKeys> changed;
    bool key = false, button = false, moved = false, wheel = false, text = false;
    bool pressed = false;  // a key went down
  };
  // Applies message unless it has to wait; false when it waits.
  bool take(const Message& message, FrameChanges* changes);
  bool takePosition(const Message& message, FrameChanges* changes);
  std::deque<Message> queue_;
};

}  // namespace arbolux
