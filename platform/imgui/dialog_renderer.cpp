/*
 * Owns one ImGui context, fills its font atlas on demand and draws its frames through the OpenGL 3
 * backend. A font request is resolved to a file and a pixel height, and that pair decides whether
 * the atlas already holds it. The backend starts separately from the context, because it needs a
 * current GL context; fonts may be required before or after that. A frame is beginFrame(), the
 * caller's widgets, then endFrame(). Methods that touch ImGui first make this context current,
 * since other ImGui contexts may exist.
 */
#include "platform/imgui/dialog_renderer.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/escape.h"
#include "platform/imgui/font_resolver.h"

namespace arbolux {

namespace {

// Not owned: the destructor clears it when it points to the dying renderer, so shared() does not
// return a dangling pointer.
DialogRenderer* sharedRenderer = nullptr;

// Latin-1, Latin Extended-A and -B, general punctuation, currency signs and
// the replacement character, so names such as "Käse" or "Łódź" draw.
const ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                0xFFFD, 0xFFFD, 0};

constexpr int kDefaultHeight = 15;
constexpr const char* kDefaultFace = "Arial";

const char* clipboardText(void*) {
  // ImGui gets a bare pointer, so the text lives in a static string and stays valid until the next
  // call. SDL's own copy must be freed with SDL_free.
  static std::string copy;
  char* text = SDL_GetClipboardText();
  copy = text ? text : "";
  SDL_free(text);
  return copy.c_str();
}

void setClipboardText(void*, const char* text) { SDL_SetClipboardText(text); }

// Keys arrive as Windows virtual-key codes; io.KeysDown is indexed by them.
void mapKeys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = VK_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = VK_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = VK_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = VK_UP;
  io.KeyMap[ImGuiKey_DownArrow] = VK_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = VK_PRIOR;
  io.KeyMap[ImGuiKey_PageDown] = VK_NEXT;
  io.KeyMap[ImGuiKey_Home] = VK_HOME;
  io.KeyMap[ImGuiKey_End] = VK_END;
  io.KeyMap[ImGuiKey_Insert] = VK_INSERT;
  io.KeyMap[ImGuiKey_Delete] = VK_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = VK_BACK;
  io.KeyMap[ImGuiKey_Space] = VK_SPACE;
  io.KeyMap[ImGuiKey_Enter] = VK_RETURN;
  io.KeyMap[ImGuiKey_Escape] = VK_ESCAPE;
  // Both Enter keys share one virtual-key code, so ImGui sees them go down together.
  io.KeyMap[ImGuiKey_KeyPadEnter] = VK_RETURN;
  io.KeyMap[ImGuiKey_A] = 'A';
  io.KeyMap[ImGuiKey_C] = 'C';
  io.KeyMap[ImGuiKey_V] = 'V';
  io.KeyMap[ImGuiKey_X] = 'X';
  io.KeyMap[ImGuiKey_Y] = 'Y';
  io.KeyMap[ImGuiKey_Z] = 'Z';
}

bool readFile(const std::string& path, std::vector<char>* data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file under 12 bytes counts as unreadable, which sends loadFont() to the built-in font.
  return data->size() >= 12;
}

}  // namespace

DialogRenderer::DialogRenderer() {
  // The context that was current is put back at the end, so making a renderer does not disturb
  // another GUI. Without one, the new context stays current.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes no files
  io.LogFilename = nullptr;
  io.GetClipboardTextFn = clipboardText;
  io.SetClipboardTextFn = setClipboardText;
  mapKeys(io);
  ImGui::StyleColorsDark();
  if (previous) ImGui::SetCurrentContext(previous);
}

DialogRenderer::~DialogRenderer() {
  if (sharedRenderer == this) sharedRenderer = nullptr;
  makeCurrent();
  // Left running only when the device outlived us; its GL objects die with the context.
  if (glReady_ && SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

DialogRenderer* DialogRenderer::shared() { return sharedRenderer; }
void DialogRenderer::setShared(DialogRenderer* renderer) { sharedRenderer = renderer; }

void DialogRenderer::makeCurrent() const { ImGui::SetCurrentContext(context_); }

bool DialogRenderer::createDeviceObjects() {
  if (glReady_) return true;
  if (!SDL_GL_GetCurrentContext()) return false;
  makeCurrent();
  // At least one font goes into the atlas before the backend builds its texture from it.
  if (fonts_.empty()) requireFonts({FontSpec{}});
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    std::fprintf(stderr, "The GUI renderer could not start on this GL context.\n");
    return false;
  }
  glReady_ = ImGui_ImplOpenGL3_CreateDeviceObjects();
  // Undoes the successful Init, so that a later call can start again from scratch.
  if (!glReady_) ImGui_ImplOpenGL3_Shutdown();
  return glReady_;
}

void DialogRenderer::destroyDeviceObjects() {
  if (!glReady_) return;
  makeCurrent();
  ImGui_ImplOpenGL3_Shutdown();
  glReady_ = false;
}

const std::string& DialogRenderer::fileFor(const std::string& face, int weight) const {
  // An empty face is replaced before the lookup, so "" and "Arial" of one weight share an entry.
  const auto key = std::make_pair(face.empty() ? std::string(kDefaultFace) : face, weight);
  auto found = files_.find(key);
  // Each face and weight is resolved once. References into a std::map survive later insertions, so
  // the returned path stays valid as the cache grows.
  if (found == files_.end()) found = files_.emplace(key, resolveFontFile(key.first, weight)).first;
  return found->second;
}

DialogRenderer::FontKey DialogRenderer::keyOf(const FontSpec& wanted) const {
  // A height of zero or less means the default, 15 pixels.
  const int pixels = wanted.height > 0 ? wanted.height : kDefaultHeight;
  // The key holds the file and not the face, so two faces that resolve to the same file at the
  // same height share one atlas font.
  return {fileFor(wanted.face, wanted.weight), pixels};
}

ImFont* DialogRenderer::loadFont(const std::string& file, int pixels) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ImFontConfig config;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  // A file "/fonts/Foo.ttf" at 15 pixels is named "Foo.ttf 15px".
  std::snprintf(config.Name, sizeof(config.Name), "%.28s %dpx",
                file.substr(file.find_last_of('/') + 1).c_str(), pixels);
  std::vector<char> data;
  if (file.empty() || !readFile(file, &data)) {
    std::fprintf(stderr, "No font file for the GUI (%s); using the built-in font.\n",
                 escapeControls(file).c_str());
    config.SizePixels = static_cast<float>(pixels);
    return atlas.AddFontDefault(&config);
  }
  // The atlas takes ownership of the copy and frees it with ImGui's allocator.
  void* owned = ImGui::MemAlloc(data.size());
  std::copy(data.begin(), data.end(), static_cast<char*>(owned));
  return atlas.AddFontFromMemoryTTF(owned, static_cast<int>(data.size()),
                                    static_cast<float>(pixels), &config, kGlyphRanges);
}

void DialogRenderer::requireFonts(const std::vector<FontSpec>& fonts) {
  makeCurrent();
  bool added = false;
  for (const FontSpec& wanted : fonts) {
    const FontKey key = keyOf(wanted);
    // Skips fonts already loaded, including duplicates within the same list.
    if (fonts_.count(key)) continue;
    fonts_[key] = loadFont(key.first, key.second);
    added = true;
  }
  // Before the backend runs there is no texture to replace; createDeviceObjects() builds it with
  // the fonts added so far.
  if (added && glReady_) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

ImFont* DialogRenderer::font(const FontSpec& wanted) const {
  makeCurrent();
  const auto found = fonts_.find(keyOf(wanted));
  // A stored font can be null when the atlas could not add it; that falls back like a font never
  // required.
  if (found != fonts_.end() && found->second) return found->second;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  return atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
}

void DialogRenderer::beginFrame(int width, int height, float elapsedSeconds) {
  makeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // A minimised window may report a size of 0, so the display is kept at 1 x 1 or more.
  io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)),
                          static_cast<float>(std::max(height, 1)));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // ImGui expects time to advance between frames, so zero or negative time becomes a sixtieth of a
  // second.
  io.DeltaTime = elapsedSeconds > 0.0f ? elapsedSeconds : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
}

void DialogRenderer::endFrame() {
  makeCurrent();
  // Render() closes the frame and builds the draw data that the next line sends to the framebuffer
  // bound at that moment.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace arbolux
