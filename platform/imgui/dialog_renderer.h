#pragma once
// The GUI drawing shared by the control panel and the folder chooser: one
// Dear ImGui context with its font atlas and the OpenGL 3 renderer backend.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"

struct ImGuiContext;
struct ImFont;

namespace arbolux {

class DialogRenderer {
 public:
  DialogRenderer();
  ~DialogRenderer();
  DialogRenderer(const DialogRenderer&) = delete;
  DialogRenderer& operator=(const DialogRenderer&) = delete;

  // Starts the GL backend and builds the font atlas; needs a current GL
  // context. False (and nothing started) without one.
  bool createDeviceObjects();
  void destroyDeviceObjects();
  bool ready() const { return glReady_; }

  // Adds fonts that are not in the atlas yet; once drawing has started, the
  // atlas texture is rebuilt. Call outside a frame.
  void requireFonts(const std::vector<FontSpec>& fonts);
  // The atlas font for wanted (the first font when it was never required).
  ImFont* font(const FontSpec& wanted) const;

  void makeCurrent() const;
  void beginFrame(int width, int height, float elapsedSeconds);
  void endFrame();

  // The renderer of the process's resource manager, for the folder chooser.
  static DialogRenderer* shared();
  static void setShared(DialogRenderer* renderer);

 private:
  using FontKey = std::pair<std::string, int>;  // file, pixel height
  FontKey keyOf(const FontSpec& wanted) const;
  const std::string& fileFor(const std::string& face, int weight) const;
  ImFont* loadFont(const std::string& file, int pixels);

  ImGuiContext* context_ = nullptr;
  bool glReady_ = false;
  std::map<FontKey, ImFont*> fonts_;
  mutable std::map<std::pair<std::string, int>, std::string> files_;  // (face, weight) -> file
};

}  // namespace arbolux
