// The search of names: the field (a line of the panel above the trail),
// what it takes of the keyboard while open, the matches brightened and the
// rest faded, the steps from match to match.
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "base/utf8.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

const char* const kPrompt = "Search: ";
const char* const kSeparator = " \u2014 ";

// Keys that type a character: the text follows as a message of its own.
bool typesText(uint32_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == VK_SPACE ||
         (key >= 0x60 && key <= 0x6F) || (key >= 0xBA && key <= 0xE2);
}

// text without its last character (a UTF-8 sequence, or a stray byte).
std::string withoutLast(const std::string& text) {
  size_t last = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t length = decodeUtf8At(text, i, &c);
    last = i;
    i += length == 0 ? 1 : length;
  }
  return text.substr(0, last);
}

// Typed text without control characters.
std::string printable(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
  return kept;
}

}  // namespace

void RevivavoDcene::createSearchControls() {
  Control* line = controlPanel->addStatic(kSearchLine, "", 0, 0, 0, 0);
  line->setTextColor(kNoteColour);
  line->element(0).fontIndex = 1;
  line->setTextLimit(1024);
  line->setVisible(false);
}

// At the left, at 76 % of the height: above the trail and the buttons.
void RevivavoDcene::layoutSearch() {
  if (!controlPanel) return;
  const SurfaceDesc size = layoutSize();
  const float u = static_cast<float>(size.width) * 0.01f;
  const float v = static_cast<float>(size.height) * 0.01f;
  if (Control* line = controlPanel->getControl(kSearchLine)) {
    line->setLocation(static_cast<int>(2 * u), static_cast<int>(76 * v));
    line->setSize(static_cast<int>(96 * u), 24);
  }
}

void RevivavoDcene::showSearchLine() {
  Control* line = controlPanel ? controlPanel->getControl(kSearchLine) : nullptr;
  if (!line) return;
  line->setVisible(searchOpen_);
  std::string text = kPrompt + displayUtf8(searchText_) + "_";
  if (!searchText_.empty()) text += kSeparator + search_.summary();
  line->setTextUtf8(text);
}

std::string RevivavoDcene::searchLine() const {
  if (!searchOpen_) return {};
  std::string text = kPrompt + searchText_;
  if (!searchText_.empty()) text += kSeparator + search_.summary();
  return text;
}

void RevivavoDcene::openSearch() {
  if (searchOpen_) return;
  searchOpen_ = true;
  if (controlPanel) controlPanel->clearFocus();
  showSearchLine();
}

void RevivavoDcene::setSearchText(const std::string& text) {
  searchText_ = text;
  search_.find(files(), searchOpen_ ? shownRoot() : FileTree::kNone, searchText_);
  recolourBeams();
  showSearchLine();
}

void RevivavoDcene::closeSearch() {
  searchOpen_ = false;
  setSearchText("");
}

void RevivavoDcene::stepSearch(bool back) {
  const FileTree::Index match = search_.step(back);
  if (match != FileTree::kNone) select(match);
}

bool RevivavoDcene::searchMessage(const Message& m) {
  if (!searchOpen_) {
    const bool ctrlF = m.type == Message::Type::KeyDown && m.ctrl && !m.alt && m.virtualKey == 'F';
    if (!ctrlF && !(m.type == Message::Type::Text && m.text == "/")) return false;
    openSearch();
    return true;
  }
  if (m.type == Message::Type::Text) {
    // Text typed with Control held is a shortcut's, not the field's.
    if (!isKeyDown(VK_CONTROL)) setSearchText(searchText_ + printable(m.text));
    return true;
  }
  if (m.type != Message::Type::KeyDown || m.alt) return false;
  if (m.virtualKey == VK_RETURN) {
    stepSearch(m.shift);
    return true;
  }
  if (m.virtualKey == VK_BACK) {
    setSearchText(withoutLast(searchText_));
    return true;
  }
  return typesText(m.virtualKey);
}

}  // namespace arbolux
