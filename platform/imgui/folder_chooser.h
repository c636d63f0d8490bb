#pragma once
// The folder chooser: a modal dialog titled as given that starts in the
// folder given (the user's home folder when it is none), lists sub-folders
// and then scan files (names ending in ".json"), takes a typed or pasted path
// and confirms only an existing folder or such a file. It also shows the scan
// options: "One file system" and the "Exclude" patterns. Returns the chosen
// path (bytes as the system gives them) and sets options to what the dialog
// showed, or returns nothing when cancelled, options left as they were.
#include <functional>
#include <optional>
#include <string>

#include "ui/folder_chooser_state.h"

namespace arbolux {

std::optional<std::string> browseForFolder(const std::string& title, const std::string& start,
                                           FolderChooserOptions& options);

// Tests and scripted runs replace the dialog (with the same contract).
using FolderChooserHook = std::function<std::optional<std::string>(
    const std::string& title, FolderChooserOptions& options)>;
void setFolderChooserHook(FolderChooserHook hook);

}  // namespace arbolux
