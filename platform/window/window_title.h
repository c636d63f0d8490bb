#pragma once
// The main window's title (UTF-8). Without a window it is only kept (the
// window is made with the title createWindow is given).
#include <string>

namespace arbolux {

void setWindowTitle(const std::string& utf8);
const std::string& windowTitle();

}  // namespace arbolux
