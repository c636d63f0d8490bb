#pragma once
// The backdrop of a modal GUI loop: the last frame on screen, dimmed, drawn
// into the back buffer under the modal window.
#include <cstdint>

struct ImDrawList;

namespace arbolux {

class Device;

class ModalBackdrop {
 public:
  ModalBackdrop() = default;
  ~ModalBackdrop();
  ModalBackdrop(const ModalBackdrop&) = delete;
  ModalBackdrop& operator=(const ModalBackdrop&) = delete;

  // Copies the back buffer into a texture; without a copy the backdrop is plain dark.
  void capture(Device* device);
  // Binds the window's framebuffer with a viewport of width x height and clears it.
  static void beginTarget(int width, int height);
  void draw(ImDrawList& list, float width, float height) const;

 private:
  uint32_t texture_ = 0;
};

}  // namespace arbolux
