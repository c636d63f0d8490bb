#pragma once
// What Escape closes in the window: the innermost of what is open, the help
// before a running load. (The folder chooser, while open, is modal: it takes
// every key and closes on Escape itself; the failure box likewise.)
namespace arbolux {

enum class EscapeCloses { nothing, help, load };

EscapeCloses escapeCloses(bool helpShown, bool loadRunning);

}  // namespace arbolux
