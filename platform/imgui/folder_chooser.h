#pragma once
// The folder chooser: a modal dialog titled as given that starts in the
// folder given (the user's home folder when it is none), lists sub-folders,
// takes a typed or pasted path and confirms only an existing folder. Returns
// the chosen path (bytes as the system gives them) or nothing when cancelled.
#include <functional>
#include <optional>
#include <string>

namespace arbolux {

std::optional<std::string> browseForFolder(const std::string& title,
                                           const std::string& start = {});

// Tests and scripted runs replace the dialog.
using FolderChooserHook = std::function<std::optional<std::string>(const std::string& title)>;
void setFolderChooserHook(FolderChooserHook hook);

}  // namespace arbolux
