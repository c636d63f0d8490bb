#pragma once
// What Escape closes in the window: the innermost of what is open, in this
// order: the help, a running load, the search, the selection. (The folder
// chooser, while open, is modal: it takes every key and closes on Escape
// itself; the failure box likewise.)
namespace arbolux {

enum class EscapeCloses { nothing, help, load, search, selection };

struct OpenNow {
  bool help = false;
  bool load = false;       // a load runs
  bool search = false;     // the search field is open or a search is shown
  bool selection = false;  // a node is chosen
};

EscapeCloses escapeCloses(const OpenNow& open);

}  // namespace arbolux
