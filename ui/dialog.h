#pragma once
// The on-screen control panel: buttons, check boxes and static texts with
// fonts, text colours, hotkeys and focus, reporting events to a callback. The
// logic (hit tests, hotkeys, focus, events) runs without any window; drawing
// goes through the painter the dialog was given (the resource manager's ImGui
// renderer) into the current target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/message.h"

namespace arbolux {

class Dialog;

enum class ControlKind : uint8_t { Button, Static, CheckBox };

enum : uint32_t { EVENT_BUTTON_CLICKED = 0x0101, EVENT_CHECKBOX_CHANGED = 0x0401 };
enum : uint32_t { DT_WORDBREAK = 0x0010 };
// Alignment bits of a text format (DT_LEFT and DT_TOP are 0).
enum : uint32_t { DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
                  DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008 };

// A display element of a control: the font index and the text format.
struct Element {
  uint32_t fontIndex = 0;
  uint32_t textFormat = 0;
};

class Control {
 public:
  // A static text keeps at most this many characters, unless its limit is raised.
  static constexpr size_t kMaxText = 259;

  Control(Dialog* dialog, ControlKind kind, int id);
  int id() const { return id_; }
  ControlKind kind() const { return kind_; }

  // Text in UTF-32 code points; setText cuts it after textLimit() characters.
  void setText(std::u32string text);
  void setTextLimit(size_t limit) { textLimit_ = limit; }
  size_t textLimit() const { return textLimit_; }
  void setTextUtf8(const std::string& utf8);
  const std::u32string& text() const { return text_; }
  std::string textUtf8() const;

  void setLocation(int x, int y) { x_ = x; y_ = y; }
  void setSize(int w, int h) { w_ = w; h_ = h; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return w_; }
  int height() const { return h_; }
  bool contains(int px, int py) const;

  void setTextColor(uint32_t argb) { textColor_ = argb; }
  uint32_t textColor() const { return textColor_; }
  void setHotkey(uint32_t vk) { hotkey_ = vk; }
  uint32_t hotkey() const { return hotkey_; }
  // Shown beside the pointer once it has rested on the control (UTF-8; empty: none).
  void setTooltip(std::string utf8) { tooltip_ = std::move(utf8); }
  const std::string& tooltip() const { return tooltip_; }
  Element& element(size_t index);  // grows the element list as needed
  const std::vector<Element>& elements() const { return elements_; }

  // A hidden control is not drawn and takes neither the mouse nor its hotkey.
  void setVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }

  bool checked() const { return checked_; }
  void setChecked(bool checked) { checked_ = checked; }
  bool hasFocus() const { return focus_; }
  bool pressed() const { return pressed_; }

 private:
  friend class Dialog;
  Dialog* dialog_;
  ControlKind kind_;
  int id_;
  std::u32string text_;
  size_t textLimit_ = kMaxText;
  std::string tooltip_;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  uint32_t textColor_ = 0xFFFFFFFF;
  uint32_t hotkey_ = 0;
  std::vector<Element> elements_;
  bool visible_ = true;
  bool checked_ = false;
  bool focus_ = false;
  bool pressed_ = false;
};

struct FontSpec {
  std::string face;  // empty: the default font
  int height = 0;    // pixels
  int weight = 400;
};

// What draws dialogs: it learns of every dialog once (for its fonts) and is
// asked to draw a visible one each frame.
class DialogPainter {
 public:
  virtual ~DialogPainter() = default;
  virtual void registerDialog(Dialog* dialog) = 0;
  virtual void renderDialog(Dialog& dialog, float elapsedSeconds) = 0;
};

class Dialog {
 public:
  using Callback = std::function<void(uint32_t event, int id, Control* control, void* user)>;

  void init(DialogPainter* painter);
  DialogPainter* painter() const { return painter_; }
  void setCallback(Callback callback, void* userContext);
  void setFont(uint32_t index, const std::string& face, int height, int weight);
  const std::vector<FontSpec>& fonts() const { return fonts_; }

  Control* addButton(int id, const std::string& text, int x, int y, int w, int h, uint32_t hotkey = 0);
  Control* addStatic(int id, const std::string& text, int x, int y, int w, int h);
  Control* addCheckBox(int id, const std::string& text, int x, int y, int w, int h,
                       bool checked = false, uint32_t hotkey = 0);
  Control* getControl(int id);
  Control* getControl(int id, ControlKind kind);
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  void setVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }
  void setLocation(int x, int y) { x_ = x; y_ = y; }
  int x() const { return x_; }
  int y() const { return y_; }
  // A modal dialog is drawn over the dimmed view on a plate of this size at
  // its location, and while visible it takes every mouse and key message,
  // so that nothing behind it reacts.
  void setModal(int plateWidth, int plateHeight);
  bool modal() const { return modal_; }
  int plateWidth() const { return plateWidth_; }
  int plateHeight() const { return plateHeight_; }

  // The first control, in the order added, that takes the mouse at this
  // panel-relative point (static texts and hidden controls never do); null
  // when there is none.
  Control* controlAt(int x, int y) const;
  // The last mouse position the panel saw, relative to the panel.
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }

  // The control under the pointer, once the pointer has rested on it for
  // kTooltipDelay seconds of rendered frames and when it has a tooltip; else null.
  static constexpr float kTooltipDelay = 0.5f;
  const Control* tooltipControl() const;

  // Takes mouse and key messages meant for the panel; true when it used one.
  bool msgProc(const Message& message);
  void clearFocus();
  Control* focus() const { return focus_; }
  // Draws the panel into the current render target.
  void onRender(float elapsedSeconds);

 private:
  bool handleMessage(const Message& message);
  void fire(uint32_t event, Control* control);
  void requestFocus(Control* control);
  Control* add(ControlKind kind, int id, const std::string& text, int x, int y, int w, int h);
  bool onMouseDown(int x, int y);
  bool onMouseUp(int x, int y);
  bool onKeyDown(uint32_t virtualKey);
  DialogPainter* painter_ = nullptr;
  Callback callback_;
  void* userContext_ = nullptr;
  // Index 0 is the default font: a sans face of 15 pixels, normal weight.
  std::vector<FontSpec> fonts_{FontSpec{"", 15, 400}};
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  Control* pressedControl_ = nullptr;
  bool visible_ = true;
  int x_ = 0, y_ = 0;
  bool modal_ = false;
  int plateWidth_ = 0, plateHeight_ = 0;
  int mouseX_ = -1, mouseY_ = -1;
  const Control* hovered_ = nullptr;  // under the pointer at the last rendered frame
  float hoverSeconds_ = 0.0f;         // since it came under the pointer
};

}  // namespace arbolux
