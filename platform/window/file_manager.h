#pragma once
// Showing a folder in the desktop's file manager: xdg-open, started without a
// shell (the folder is its one argument, as it is), not waited for.
#include <string>

namespace arbolux {

enum class OpenOutcome { opened, noOpener, failed };

// *why: the system's reason when it failed.
OpenOutcome openInFileManager(const std::string& folder, std::string* why);
// Whether an executable xdg-open is on PATH.
bool fileManagerOpenerFound();

}  // namespace arbolux
