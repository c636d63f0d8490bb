/*
 * Keeps a panel's controls and turns mouse and key messages into state changes and callback
 * events. msgProc hands a message to the handlers in panel coordinates; they search the controls
 * in the order added, update press, focus and check state, and then fire the event. onRender
 * measures how long the pointer has been over a control, which tooltipControl reads later, and
 * leaves the drawing to the painter. The dialog owns its controls and writes their private flags
 * directly.
 */
#include "ui/dialog.h"

#include "base/utf8.h"

namespace arbolux {

namespace {

// The display elements a control of each kind starts with, as the drawing uses them.
std::vector<Element> defaultElements(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return {Element{0, DT_CENTER | DT_VCENTER}, Element{0, DT_CENTER | DT_VCENTER}};
    case ControlKind::CheckBox:
      return {Element{0, DT_LEFT | DT_VCENTER}, Element{0, DT_LEFT | DT_VCENTER}};
    case ControlKind::Static:
      break;
  }
  return {Element{0, DT_LEFT | DT_TOP}};
}

}  // namespace

Control::Control(Dialog* dialog, ControlKind kind, int id)
    : dialog_(dialog), kind_(kind), id_(id), elements_(defaultElements(kind)) {}

// The cut happens here alone: changing the limit later leaves the stored text as it is. add() sets
// the text under the default limit, so a longer text needs a raised limit and a second call.
void Control::setText(std::u32string text) {
  if (text.size() > textLimit_) text.resize(textLimit_);
  text_ = std::move(text);
}

void Control::setTextUtf8(const std::string& utf8) { setText(decodeUtf8(utf8)); }

std::string Control::textUtf8() const { return encodeUtf8(text_); }

bool Control::contains(int px, int py) const {
  // The right and bottom edges are outside: with x_ 10 and w_ 5, columns 10 to 14 hit and 15 does
  // not, so adjoining controls never share a pixel.
  return px >= x_ && px < x_ + w_ && py >= y_ && py < y_ + h_;
}

// Growing the list may move its elements, so a reference from an earlier call must not be kept.
Element& Control::element(size_t index) {
  if (index >= elements_.size()) elements_.resize(index + 1);
  return elements_[index];
}

void Dialog::init(DialogPainter* painter) {
  painter_ = painter;
  if (painter_) painter_->registerDialog(this);
}

void Dialog::setCallback(Callback callback, void* userContext) {
  callback_ = std::move(callback);
  userContext_ = userContext;
}

void Dialog::setFont(uint32_t index, const std::string& face, int height, int weight) {
  // Skipped indices get a default FontSpec, with an empty face and height 0.
  if (index >= fonts_.size()) fonts_.resize(index + 1);
  fonts_[index] = FontSpec{face, height, weight};
}

Control* Dialog::add(ControlKind kind, int id, const std::string& text, int x, int y, int w,
                     int h) {
  auto control = std::make_unique<Control>(this, kind, id);
  control->setTextUtf8(text);
  control->setLocation(x, y);
  control->setSize(w, h);
  // The list holds pointers, so a Control* given to the caller stays valid when the list grows.
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

Control* Dialog::addButton(int id, const std::string& text, int x, int y, int w, int h,
                           uint32_t hotkey) {
  Control* button = add(ControlKind::Button, id, text, x, y, w, h);
  button->setHotkey(hotkey);
  return button;
}

Control* Dialog::addStatic(int id, const std::string& text, int x, int y, int w, int h) {
  return add(ControlKind::Static, id, text, x, y, w, h);
}

Control* Dialog::addCheckBox(int id, const std::string& text, int x, int y, int w, int h,
                             bool checked, uint32_t hotkey) {
  Control* box = add(ControlKind::CheckBox, id, text, x, y, w, h);
  box->setChecked(checked);
  box->setHotkey(hotkey);
  return box;
}

Control* Dialog::getControl(int id) {
  for (auto& control : controls_)
    if (control->id() == id) return control.get();
  return nullptr;
}

Control* Dialog::getControl(int id, ControlKind kind) {
  for (auto& control : controls_)
    if (control->id() == id && control->kind() == kind) return control.get();
  return nullptr;
}

Control* Dialog::controlAt(int x, int y) const {
  for (auto& control : controls_)
    if (control->kind() != ControlKind::Static && control->visible() && control->contains(x, y))
      return control.get();
  return nullptr;
}

void Dialog::setModal(int plateWidth, int plateHeight) {
  modal_ = true;
  plateWidth_ = plateWidth;
  plateHeight_ = plateHeight;
}

bool Dialog::msgProc(const Message& message) {
  if (!visible_) return false;
  // Handled before the modal check, so the panel's own controls still react. A modal dialog that
  // its callback hides here still claims this message.
  const bool used = handleMessage(message);
  if (!modal_) return used;
  switch (message.type) {
    case Message::Type::MouseMove:
    case Message::Type::MouseDown:
    case Message::Type::MouseUp:
    case Message::Type::MouseWheel:
    case Message::Type::KeyDown:
    case Message::Type::KeyUp:
    case Message::Type::Text:
      return true;
    default:
      return used;
  }
}

bool Dialog::handleMessage(const Message& message) {
  // A panel at x_ 100 sees a message at 130 as 30, the coordinates its controls use.
  const int px = message.x - x_, py = message.y - y_;
  switch (message.type) {
    case Message::Type::MouseMove:
    case Message::Type::MouseWheel:
      mouseX_ = px;
      mouseY_ = py;
      return false;
    case Message::Type::MouseDown:
      mouseX_ = px;
      mouseY_ = py;
      return message.button == Message::Left && onMouseDown(px, py);
    case Message::Type::MouseUp:
      mouseX_ = px;
      mouseY_ = py;
      return message.button == Message::Left && onMouseUp(px, py);
    case Message::Type::KeyDown:
      return !message.alt && onKeyDown(message.virtualKey);
    default:
      return false;
  }
}

bool Dialog::onMouseDown(int x, int y) {
  Control* control = controlAt(x, y);
  if (!control) {
    // A press beside the controls takes the focus away from them.
    if (focus_) {
      focus_->focus_ = false;
      focus_ = nullptr;
    }
    return false;
  }
  // An earlier press whose release never came ends here, so at most one control is pressed.
  if (pressedControl_) pressedControl_->pressed_ = false;
  control->pressed_ = true;
  pressedControl_ = control;
  requestFocus(control);
  return true;
}

bool Dialog::onMouseUp(int x, int y) {
  Control* control = pressedControl_;
  if (!control) return false;
  // The press state ends before the event, which may clear the focus or open a modal loop.
  control->pressed_ = false;
  pressedControl_ = nullptr;
  // Letting go elsewhere cancels the click, but the release still counts as used because the press
  // was the panel's.
  if (!control->visible() || !control->contains(x, y)) return true;
  if (control->kind() == ControlKind::CheckBox) {
    // Flipped before the event, so the callback reads the new state.
    control->checked_ = !control->checked_;
    fire(EVENT_CHECKBOX_CHANGED, control);
  } else {
    fire(EVENT_BUTTON_CLICKED, control);
  }
  return true;
}

bool Dialog::onKeyDown(uint32_t virtualKey) {
  // A hotkey of 0 means none, so key 0 must not match such controls.
  if (virtualKey == 0) return false;
  for (auto& entry : controls_) {
    Control* control = entry.get();
    if (control->kind() == ControlKind::Static || !control->visible() ||
        control->hotkey() != virtualKey)
      continue;
    if (control->kind() == ControlKind::CheckBox) {
      control->checked_ = !control->checked_;
      fire(EVENT_CHECKBOX_CHANGED, control);
    } else {
      fire(EVENT_BUTTON_CLICKED, control);
    }
    // Returning right after the event also keeps the loop from going on over a list the callback
    // may have changed.
    return true;
  }
  return false;
}

void Dialog::clearFocus() {
  if (focus_) {
    focus_->focus_ = false;
    focus_ = nullptr;
  }
  // Dropping the press as well means that its later release fires nothing.
  if (pressedControl_) {
    pressedControl_->pressed_ = false;
    pressedControl_ = nullptr;
  }
}

void Dialog::onRender(float elapsedSeconds) {
  if (!visible_) return;
  // Looked up afresh each frame, since controls may move or hide under a still pointer. The frame
  // that finds a new control counts as zero: with frames of 0.2 seconds the fourth one reaches 0.6
  // and passes kTooltipDelay.
  const Control* hot = controlAt(mouseX_, mouseY_);
  if (hot != hovered_) {
    hovered_ = hot;
    hoverSeconds_ = 0.0f;
  } else if (hot) {
    hoverSeconds_ += elapsedSeconds;
  }
  if (painter_) painter_->renderDialog(*this, elapsedSeconds);
}

const Control* Dialog::tooltipControl() const {
  if (!hovered_ || hovered_->tooltip().empty() || hoverSeconds_ < kTooltipDelay) return nullptr;
  // The mouse or the controls may have changed since the last frame, so the hit is tested again.
  return controlAt(mouseX_, mouseY_) == hovered_ ? hovered_ : nullptr;
}

void Dialog::fire(uint32_t event, Control* control) {
  if (callback_) callback_(event, control->id(), control, userContext_);
}

void Dialog::requestFocus(Control* control) {
  if (focus_ == control) return;
  if (focus_) focus_->focus_ = false;
  focus_ = control;
  control->focus_ = true;
}

}  // namespace arbolux
