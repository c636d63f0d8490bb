/*
 * Measures a line with the shared renderer's font once its atlas is built, and otherwise estimates
 * from the number of characters. Both ways round up, so a fraction of a pixel is not cut off.
 */
#include "platform/imgui/text_width.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>

#include "base/utf8.h"
#include "platform/imgui/dialog_renderer.h"

namespace arbolux {

namespace {
constexpr int kDefaultHeight = 15;
constexpr float kAverageAdvance = 0.55f;  // of the height, for the estimate
}  // namespace

int textWidth(const FontSpec& font, const std::string& utf8) {
  const DialogRenderer* renderer = DialogRenderer::shared();
  ImFont* drawn = renderer && renderer->ready() ? renderer->font(font) : nullptr;
  if (drawn && drawn->ContainerAtlas && drawn->ContainerAtlas->IsBuilt()) {
    const ImVec2 size = drawn->CalcTextSizeA(drawn->FontSize, FLT_MAX, 0.0f, utf8.data(),
                                             utf8.data() + utf8.size());
    return static_cast<int>(std::ceil(size.x));
  }
  const int height = font.height > 0 ? font.height : kDefaultHeight;
  const auto characters = static_cast<float>(decodeUtf8(utf8).size());
  // Ten characters at the default height give 10 * 0.55 * 15 = 82.5, so 83. Decoding first counts
  // a multi-byte character once.
  return static_cast<int>(std::ceil(characters * kAverageAdvance * static_cast<float>(height)));
}

}  // namespace arbolux
