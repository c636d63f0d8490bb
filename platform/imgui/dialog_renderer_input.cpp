#include "platform/imgui/dialog_renderer_input.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>

namespace arbolux {

namespace {

void setKey(ImGuiIO& io, uint32_t virtualKey, bool down) {
  if (virtualKey < std::size(io.KeysDown)) io.KeysDown[virtualKey] = down;
  io.KeyShift = io.KeysDown[VK_SHIFT];
  io.KeyCtrl = io.KeysDown[VK_CONTROL];
  io.KeyAlt = io.KeysDown[VK_MENU];
}

void setButton(ImGuiIO& io, uint8_t button, bool down) {
  if (button < std::size(io.MouseDown)) io.MouseDown[button] = down;
}

void setMouse(ImGuiIO& io, const Message& message) {
  io.MousePos = ImVec2(static_cast<float>(message.x), static_cast<float>(message.y));
}

}  // namespace

void ImGuiInputFeed::feed(const Message& message) {
  ImGuiIO& io = ImGui::GetIO();
  switch (message.type) {
    case Message::Type::MouseMove:
      setMouse(io, message);
      break;
    case Message::Type::MouseDown:
      setMouse(io, message);
      setButton(io, message.button, true);
      if (message.button < kButtons) pressedThisFrame_.set(message.button);
      break;
    case Message::Type::MouseUp:
      setMouse(io, message);
      if (message.button < kButtons && pressedThisFrame_.test(message.button))
        deferred_.push_back(message);
      else
        setButton(io, message.button, false);
      break;
    case Message::Type::MouseWheel:
      io.MouseWheel += static_cast<float>(message.wheelDelta) / 120.0f;
      break;
    case Message::Type::KeyDown:
      setKey(io, message.virtualKey, true);
      if (message.virtualKey < kKeys) pressedThisFrame_.set(kButtons + message.virtualKey);
      break;
    case Message::Type::KeyUp:
      if (message.virtualKey < kKeys && pressedThisFrame_.test(kButtons + message.virtualKey))
        deferred_.push_back(message);
      else
        setKey(io, message.virtualKey, false);
      break;
    case Message::Type::Text:
      io.AddInputCharactersUTF8(message.text.c_str());
      break;
    default:
      break;
  }
}

void ImGuiInputFeed::frameDone() {
  pressedThisFrame_.reset();
  const std::vector<Message> releases = std::move(deferred_);
  deferred_.clear();
  ImGuiIO& io = ImGui::GetIO();
  for (const Message& m : releases) {
    if (m.type == Message::Type::MouseUp) setButton(io, m.button, false);
    else setKey(io, m.virtualKey, false);
  }
}

void ImGuiInputFeed::releaseAll() {
  pressedThisFrame_.reset();
  deferred_.clear();
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
  io.KeyShift = io.KeyCtrl = io.KeyAlt = io.KeySuper = false;
  io.MouseWheel = 0.0f;
}

}  // namespace arbolux
