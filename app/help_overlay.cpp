/*
 * Builds a modal box from one table of keys and actions. create() joins each half of the table
 * into a single text, so the two columns match up only because both have one line per entry and
 * neither wraps. show() lays the box out for the view it is given before making it visible.
 * texts() splits the controls' texts again and pairs them by line number.
 */
#include "app/help_overlay.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

namespace arbolux {

namespace {

constexpr int kLine = 21;  // pixels per line of the text font
constexpr int kKeysWidth = 190;

struct HelpLine {
  const char* keys;
  const char* action;
};

// layout() takes the box's height from the number of entries. A newline inside one entry would
// shift the rest of its column against the other.
constexpr HelpLine kLines[] = {
    {"Pointer on a beam", "name, size and folder in the panel, and the details"},
    {"Left drag", "turn the view"},
    {"Right drag", "zoom (moving up zooms in)"},
    {"Mouse wheel", "zoom a step"},
    {"Space", "centre the view on the beam under the pointer"},
    {"Double-click, Enter", "go into the folder under the pointer"},
    {"Backspace", "\"Back\": to the folder shown before"},
    {"Home", "fit the view to the tree shown"},
    {"L", "\"Load Directory...\""},
    {"F5", "\"Rescan\": load the folder shown again"},
    {"2", "\"2D View\""},
    {"C", "\"Ortho\""},
    {"F", "\"Fog\""},
    {"X", "\"Exit...\""},
    {"Alt+Enter", "window or full screen"},
    {"F1, ?", "this help"},
    {"Escape", "close the help, stop a load, close the chooser"},
};

std::string column(bool keys) {
  std::string text;
  for (const HelpLine& line : kLines) {
    if (!text.empty()) text += '\n';
    text += keys ? line.keys : line.action;
  }
  return text;
}

}  // namespace

bool isHelpKey(const Message& message) {
  // F1 is matched as a key press, but the question mark as typed text, so it works wherever the
  // keyboard layout puts it. F1 with Alt held does not count.
  return (message.type == Message::Type::KeyDown && message.virtualKey == VK_F1 && !message.alt) ||
         (message.type == Message::Type::Text && message.text == "?");
}

void HelpOverlay::create(DialogPainter* painter) {
  createDialog(painter);
  addText(kTitle, "Keys and mouse", kTitleRed, kTitleFont, false);
  // Line by line beside each other: not wrapped, and whole (the limit is
  // raised before the text is set, which the default limit would cut).
  for (const auto& [id, keys, font] : {std::tuple{kKeys, true, kBoldFont},
                                       std::tuple{kActions, false, kTextFont}}) {
    Control* text = addText(id, "", kTextWhite, font, false);
    text->setTextLimit(4096);
    text->setTextUtf8(column(keys));
  }
  addButton(kClose, "Close", VK_RETURN);
  dialog_.setCallback(
      [this](uint32_t, int id, Control*, void*) {
        if (id == kClose) hide();
      },
      nullptr);
}

void HelpOverlay::show(int viewWidth, int viewHeight) {
  layout(viewWidth, viewHeight);
  dialog_.clearFocus();
  dialog_.setVisible(true);
}

// Centred: the title, the two columns line by line, Close below them.
void HelpOverlay::layout(int viewWidth, int viewHeight) {
  constexpr int kTop = 60, kBelow = 70;
  const int lines = static_cast<int>(std::size(kLines));
  // A view 1000 wide gives a box of 680 and one 500 wide gives 460; from 340 down it stays at 300.
  const int w = std::clamp(viewWidth - 40, 300, 680);
  const int h = kTop + lines * kLine + kBelow;
  // The top is held at 0 so that a low view cuts the box at the bottom and the title stays in
  // sight: 17 entries make it 487 high, which in a view of 400 would otherwise start at -43.
  dialog_.setLocation((viewWidth - w) / 2, std::max(0, (viewHeight - h) / 2));
  dialog_.setModal(w, h);
  auto place = [this](int id, int x, int y, int width, int height) {
    if (Control* control = dialog_.getControl(id)) {
      control->setLocation(x, y);
      control->setSize(width, height);
    }
  };
  place(kTitle, 20, 12, w - 40, 40);
  place(kKeys, 20, kTop, kKeysWidth, lines * kLine);
  place(kActions, 20 + kKeysWidth, kTop, w - 40 - kKeysWidth, lines * kLine);
  place(kClose, (w - 120) / 2, h - 52, 120, 40);
}

bool HelpOverlay::msgProc(const Message& message) {
  // While hidden, even the help key is passed over, so opening the help is left to the caller.
  if (!dialog_.visible()) return false;
  // Tested before the dialog gets the message, so that the key that opens the help also closes it.
  if (isHelpKey(message)) {
    hide();
    return true;
  }
  return dialog_.msgProc(message);
}

// As shown: the two columns' texts, line by line.
std::string HelpOverlay::texts() {
  auto lines = [this](int id) {
    std::vector<std::string> out;
    const Control* control = dialog_.getControl(id);
    std::istringstream in(control ? control->textUtf8() : "");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> keys = lines(kKeys), actions = lines(kActions);
  std::string text;
  // Runs to the longer column and fills the shorter with empty texts, so no line is lost if the
  // counts differ.
  for (size_t i = 0; i < std::max(keys.size(), actions.size()); ++i)
    text += (i < keys.size() ? keys[i] : "") + "\t" + (i < actions.size() ? actions[i] : "") + "\n";
  return text;
}

}  // namespace arbolux
