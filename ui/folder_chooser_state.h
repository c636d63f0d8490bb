#pragma once
// What the folder chooser shows and does, without any drawing: the current
// folder, its sub-folders in case-insensitive order, moving into and out of
// folders and resolving a typed path. Paths are byte strings, never recoded.
#include <string>
#include <vector>

namespace arbolux {

class FolderChooserState {
 public:
  // Starts in start (or "/" when that is not a folder).
  explicit FolderChooserState(const std::string& start);

  // $HOME when it names a folder, else "/".
  static std::string homeFolder();
  static bool isFolder(const std::string& path);
  // The folder above path ("/" stays "/").
  static std::string parentOf(const std::string& path);
  static std::string join(const std::string& folder, const std::string& name);

  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& entries() const { return entries_; }
  // Empty, or why the current folder could not be listed.
  const std::string& listError() const { return listError_; }

  int selected() const { return selected_; }
  void select(int index);  // -1 (or any index out of range) selects nothing
  // The path the selection stands for: the selected sub-folder, else the folder.
  std::string selectionPath() const;

  // Moves into a folder and lists it again; when it is no folder (any more)
  // the current one stays, listed afresh, and the result is false.
  bool enter(int index);
  bool open(const std::string& folder);
  void up();
  bool atRoot() const { return folder_ == "/"; }

  // The path a typed text names: "~" and "~/..." start in the home folder,
  // a relative path starts in the current folder; other bytes are kept.
  std::string resolveTyped(const std::string& typed) const;

 private:
  void reload();
  std::string folder_;
  std::vector<std::string> entries_;
  std::string listError_;
  int selected_ = -1;
};

}  // namespace arbolux
