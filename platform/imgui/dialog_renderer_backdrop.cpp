/*
 * Keeps a picture of the back buffer as a GL texture and paints it, darkened, behind a modal
 * window. capture() comes first, while the frame is still in the back buffer; then each modal
 * frame can clear the window with beginTarget() and add the picture with draw(). Capturing,
 * clearing and destroying a captured picture need a current GL context.
 */
#include "platform/imgui/dialog_renderer_backdrop.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <vector>

#include "render/device.h"

namespace arbolux {

ModalBackdrop::~ModalBackdrop() {
  if (texture_) {
    const GLuint name = texture_;
    glDeleteTextures(1, &name);
  }
}

void ModalBackdrop::capture(Device* device) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (!device) return;
  device->flush();
  // The size check matters because glTexImage2D reads width * height * 4 bytes whatever the vector
  // holds.
  if (!device->readBackBuffer(&width, &height, &rgba) || width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * height * 4)
    return;
  GLint previous = 0;
  // The caller's texture binding is saved here and restored after the upload.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows arrive top first, which is where ImGui's texture coordinate 0 samples.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  texture_ = name;
}

void ModalBackdrop::beginTarget(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the colour mask, so both are reset to let it reach the whole
  // framebuffer.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void ModalBackdrop::draw(ImDrawList& list, float width, float height) const {
  if (texture_)
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)), ImVec2(0, 0),
                  ImVec2(width, height));
  // Alpha 140 of 255 covers the picture with about 55 percent black.
  list.AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(0, 0, 0, 140));
}

}  // namespace arbolux
