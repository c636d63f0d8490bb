#pragma once
// Hands window messages to the current ImGui context as its input.
#include <bitset>
#include <vector>

#include "ui/message.h"

namespace arbolux {

class ImGuiInputFeed {
 public:
  // Mouse position, buttons and wheel; keys by virtual-key code with the
  // modifier state; typed text. ImGui samples held keys and buttons once per
  // frame, so a release that follows its press before the next frame waits
  // until that frame is done.
  void feed(const Message& message);
  void frameDone();
  // Lets go of every key and button ImGui believes held.
  void releaseAll();

 private:
  static constexpr size_t kButtons = 5, kKeys = 512;
  std::bitset<kButtons + kKeys> pressedThisFrame_;
  std::vector<Message> deferred_;
};

}  // namespace arbolux
