/*
 * Shows a modal ImGui window for choosing a folder or scan file and hands back the path.
 * browseForFolder() prefers an installed hook, then needs a window, and finds or makes a renderer
 * before runModal() drives the chooser with messages and frames. Messages wait in the input feed
 * until a frame takes them. Clicks and keys change the chooser state, from which the path field is
 * then refilled. Confirming a valid path sets both the result and the done flag, while Cancel and
 * Escape set only the flag.
 */
#include "platform/imgui/folder_chooser.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/utf8.h"
#include "platform/imgui/dialog_renderer.h"
#include "platform/imgui/dialog_renderer_backdrop.h"
#include "platform/imgui/dialog_renderer_input.h"
#include "platform/window/framework.h"
#include "render/device.h"
#include "ui/folder_chooser_state.h"

namespace arbolux {

namespace {

// Built on first use, so a hook can be set even while other static objects are still being
// initialised.
FolderChooserHook& chooserHook() {
  static FolderChooserHook hook;
  return hook;
}

FontSpec chooserFont() { return FontSpec{"", 17, 400}; }

// Scan files stand apart from the folders above them in the list.
const ImVec4 kScanFileColour(0.62f, 0.80f, 1.0f, 1.0f);

// The modal window: folder line, Up, the list of sub-folders and scan files,
// the path field, the scan options, an error line and OK / Cancel.
class FolderChooserWindow {
 public:
  // ImGui takes the window's identity only from the part after "###", so the visible title can be
  // anything. A start that is empty or not a folder gives way to the home folder.
  FolderChooserWindow(const std::string& title, const std::string& start,
                      const FolderChooserOptions& options, DialogRenderer& renderer)
      : title_(title + "###folderChooser"),
        renderer_(renderer),
        state_(start.empty() || !FolderChooserState::isFolder(start)
                   ? FolderChooserState::homeFolder()
                   : start,
               options) {
    setField(state_.folder());
    excludeShown_ = displayUtf8(state_.excludeText());
    exclude_ = excludeShown_;
    renderer_.requireFonts({chooserFont()});
    renderer_.makeCurrent();
    // Captured once, before this window has drawn anything; frame() paints it behind the window.
    backdrop_.capture(getDevice());
  }
  // The renderer may be the shared one, whose context lives on. A key or button still down when
  // the window closes would stay held there, so the context is made current first and then
  // everything is released.
  ~FolderChooserWindow() {
    renderer_.makeCurrent();
    input_.releaseAll();
  }

  bool onMessage(const Message& message) {
    renderer_.makeCurrent();
    // Escape acts on arrival instead of waiting in the queue: the next frame() returns false
    // before drawing, with no result set.
    if (message.type == Message::Type::KeyDown && message.virtualKey == VK_ESCAPE) done_ = true;
    input_.feed(message);
    framesSinceInput_ = 0;
    return true;
  }

  // Whether the next frame may show something new without more input: input
  // still queued, or the few frames ImGui takes to settle after input.
  bool busy() const { return input_.pending() || framesSinceInput_ < kSettleFrames; }

  bool frame(float elapsed) {
    if (done_) return false;
    if (Device* device = getDevice()) device->flush();
    const SurfaceDesc size = backBufferSize();
    // Without an area to draw on the dialog stays open, and the queued input and the settle count
    // are left for a later frame.
    if (size.width <= 0 || size.height <= 0) return true;
    ModalBackdrop::beginTarget(size.width, size.height);
    renderer_.makeCurrent();
    // The messages have to reach ImGui's input before the renderer opens the frame that is to see
    // them.
    input_.beginFrame();
    ++framesSinceInput_;
    renderer_.beginFrame(size.width, size.height, elapsed);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    backdrop_.draw(*ImGui::GetBackgroundDrawList(), display.x, display.y);
    ImGui::PushFont(renderer_.font(chooserFont()));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 26, 30, 255));
    drawWindow(display);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    renderer_.endFrame();
    return !done_;
  }

  const std::optional<std::string>& result() const { return result_; }
  const FolderChooserOptions& options() const { return state_.options(); }

 private:
  // Keeps the path in three forms: the exact bytes, their displayable text, and the copy the user
  // edits. File names need not be valid UTF-8, so the displayed text may not lead back to the
  // file; confirm() compares the last two to learn whether the bytes still hold.
  void setField(const std::string& bytes) {
    fieldBytes_ = bytes;
    fieldShown_ = displayUtf8(bytes);
    field_ = fieldShown_;
  }

  // Brings the path field and the scroll position in line with the state after a move. When
  // entering failed, the field shows the folder the state still reports, beside the error.
  void open(bool entered) {
    if (!entered) error_ = "That folder is gone.";
    else error_.clear();
    setField(state_.folder());
    scrollToSelection_ = true;
  }

  void confirm() {
    // An untouched field stands for the bytes it was filled from.
    const std::string path = field_ == fieldShown_ ? fieldBytes_ : state_.resolveTyped(field_);
    // A refused path leaves the window open, with the typed path and patterns untouched.
    if (FolderChooserState::isChoosable(path)) {
      // So does an untouched pattern line for the patterns it was made from.
      if (exclude_ != excludeShown_) state_.setExcludeText(exclude_);
      result_ = path;
      done_ = true;
    } else {
      error_ = path.empty() ? "Type or choose a folder or a scan file."
                            : "Not an existing folder or scan file: " + displayUtf8(path);
    }
  }

  // A double-click or Enter on an entry: into a folder, or a scan file chosen.
  void activate(int index) {
    if (!state_.isFile(index)) {
      open(state_.enter(index));
      return;
    }
    state_.select(index);
    setField(state_.selectionPath());
    // setField() has just made the edited text equal to the shown text, so confirm() takes the
    // file's exact bytes and applies its usual check.
    confirm();
  }

  void drawWindow(const ImVec2& display) {
    // An 800 x 600 display gives 680 x 520, a 400 x 300 one gives 360 x 260, and a 200 x 150 one
    // is held at the minimum of 200 x 160. Size and centre are set every frame, so they follow a
    // resized display.
    const ImVec2 size(std::min(680.0f, display.x - 40.0f), std::min(520.0f, display.y - 40.0f));
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::max(size.x, 200.0f), std::max(size.y, 160.0f)),
                             ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin(title_.c_str(), nullptr, flags)) {
      drawFolderLine();
      drawList();
      drawFields();
      drawButtons();
    }
    // ImGui wants End() even when Begin() returned false, so it stays outside the condition.
    ImGui::End();
  }

  void drawFolderLine() {
    ImGui::BeginDisabled(state_.atRoot());
    if (ImGui::Button("Up")) {
      state_.up();
      open(true);
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextUnformatted(displayUtf8(state_.folder()).c_str());
  }

  void drawList() {
    // Height kept free below the list: three framed rows (path, options, buttons), the error line
    // and one gap. drawFields() writes an empty line when there is no error, so the buttons do not
    // jump. A row added there needs room here too.
    const float footer = ImGui::GetFrameHeightWithSpacing() * 3.0f +
                         ImGui::GetTextLineHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("folders", ImVec2(0, -footer), true);
    if (!state_.listError().empty())
      ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "%s", displayUtf8(state_.listError()).c_str());
    const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
    if (scrollToSelection_) {
      // Puts the selected row about mid-list: row 50 at 20 pixels in a 300 pixel list scrolls to
      // 1000 - 150 = 850. No selection (-1) counts as row 0. SetScrollY() acts on the current
      // window, hence the place inside the child.
      const float top = std::max(state_.selected(), 0) * rowHeight;
      ImGui::SetScrollY(std::max(0.0f, top - ImGui::GetWindowHeight() * 0.5f));
      scrollToSelection_ = false;
    }
    // Only remembered during the loop and acted on after EndChild(), since entering a folder can
    // replace the entries that the loop is indexing.
    int enter = -1;
    const int count = static_cast<int>(state_.entries().size());
    ImGuiListClipper clipper;
    clipper.Begin(count, rowHeight);
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        // The row number serves as the ID, so entries whose displayed names come out equal remain
        // separate items.
        ImGui::PushID(i);
        const std::string label = displayUtf8(state_.entries()[i]);
        const bool file = state_.isFile(i);
        if (file) ImGui::PushStyleColor(ImGuiCol_Text, kScanFileColour);
        if (ImGui::Selectable(label.c_str(), state_.selected() == i,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
          state_.select(i);
          setField(state_.selectionPath());
          error_.clear();
          if (ImGui::IsMouseDoubleClicked(0)) enter = i;
        }
        if (file) ImGui::PopStyleColor();
        ImGui::PopID();
      }
    }
    ImGui::EndChild();
    if (enter >= 0) activate(enter);
  }

  // The path field, the scan options and the error line. Enter in either
  // text field is OK; the list's keys work while neither is being edited.
  void drawFields() {
    ImGui::SetNextItemWidth(-1.0f);
    bool entered = ImGui::InputText("##path", &field_, ImGuiInputTextFlags_EnterReturnsTrue);
    // Asks about the item drawn last, so it has to follow its text field directly, as does the
    // second query below.
    bool editing = ImGui::IsItemActive();
    bool oneFileSystem = state_.options().oneFileSystem;
    if (ImGui::Checkbox("One file system", &oneFileSystem)) state_.setOneFileSystem(oneFileSystem);
    ImGui::SameLine();
    ImGui::TextUnformatted("Exclude");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    entered |= ImGui::InputTextWithHint("##exclude", "globs separated by spaces or commas",
                                        &exclude_, ImGuiInputTextFlags_EnterReturnsTrue);
    editing |= ImGui::IsItemActive();
    // Tested before editing, because ImGui deactivates a field on Enter: the same key press would
    // otherwise reach listKeys() and activate the selected entry.
    if (entered) {
      confirm();
    } else if (!editing) {
      listKeys();
    }
    if (!error_.empty())
      ImGui::TextColored(ImVec4(1, 0.45f, 0.35f, 1), "%s", error_.c_str());
    else
      ImGui::TextUnformatted("");
  }

  // Keys of the list while the path field is not being edited.
  void listKeys() {
    const int count = static_cast<int>(state_.entries().size());
    int next = state_.selected();
    // From no selection (-1), Down and Up both lead to row 0. Held arrow keys repeat.
    if (ImGui::IsKeyPressed(VK_DOWN)) next = std::min(next + 1, count - 1);
    if (ImGui::IsKeyPressed(VK_UP)) next = std::max(next - 1, 0);
    if (ImGui::IsKeyPressed(VK_HOME)) next = 0;
    if (ImGui::IsKeyPressed(VK_END)) next = count - 1;
    // In an empty list Home would give row 0, which does not exist; the count test stops that.
    if (count > 0 && next != state_.selected()) {
      state_.select(next);
      setField(state_.selectionPath());
      scrollToSelection_ = true;
    }
    // Without key repeat, so that holding Enter does not run down through one folder after
    // another.
    if (ImGui::IsKeyPressed(VK_RETURN, false) && state_.selected() >= 0) {
      activate(state_.selected());
    } else if (ImGui::IsKeyPressed(VK_BACK) && !state_.atRoot()) {
      state_.up();
      open(true);
    }
  }

  void drawButtons() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Both buttons take the width of the longer caption, which lets the line below place the pair
    // against the right edge.
    const float width = ImGui::CalcTextSize("Cancel").x + style.FramePadding.x * 4.0f;
    ImGui::SetCursorPosX(ImGui::GetWindowContentRegionMax().x - width * 2.0f - style.ItemSpacing.x);
    if (ImGui::Button("OK", ImVec2(width, 0))) confirm();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(width, 0))) done_ = true;
  }

  std::string title_;
  DialogRenderer& renderer_;
  FolderChooserState state_;
  ImGuiInputFeed input_;
  ModalBackdrop backdrop_;
  std::string fieldBytes_, fieldShown_, field_;
  std::string excludeShown_, exclude_;
  std::string error_;
  static constexpr int kSettleFrames = 3;
  // Starts at 0 and returns there with each message, so busy() holds until three frames have been
  // drawn, also right after opening.
  int framesSinceInput_ = 0;
  bool done_ = false;
  bool scrollToSelection_ = false;
  std::optional<std::string> result_;
};

}  // namespace

// An empty function brings the real dialog back.
void setFolderChooserHook(FolderChooserHook hook) { chooserHook() = std::move(hook); }

std::optional<std::string> browseForFolder(const std::string& title, const std::string& start,
                                           FolderChooserOptions& options) {
  // Asked before the window check, so a hook also works in a run without a window. It is not told
  // the start folder.
  if (chooserHook()) return chooserHook()(title, options);
  if (!hasWindow()) {
    std::fprintf(stderr, "There is no window to show the folder chooser on.\n");
    return std::nullopt;
  }
  DialogRenderer* renderer = DialogRenderer::shared();
  // Declared before the window, so it is destroyed after it: the window's destructor still uses
  // the renderer.
  std::unique_ptr<DialogRenderer> own;
  if (!renderer || !renderer->ready()) {
    own = std::make_unique<DialogRenderer>();
    if (!own->createDeviceObjects()) return std::nullopt;
    renderer = own.get();
  }
  FolderChooserWindow window(title, start, options, *renderer);
  runModal([&](const Message& m) { return window.onMessage(m); },
           [&](float elapsed) { return window.frame(elapsed); },
           [&] { return window.busy(); });
  if (window.result()) options = window.options();
  return window.result();
}

}  // namespace arbolux
