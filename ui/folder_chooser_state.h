#pragma once
// What the folder chooser shows and does, without any drawing: the current
// folder, its sub-folders in case-insensitive order followed by its scan
// files (names ending in ".json") in the same order, moving into and out of
// folders, resolving a typed path and the scan options it offers. Paths are
// byte strings, never recoded.
#include <string>
#include <vector>

namespace arbolux {

// The scan options the chooser shows and hands back: the scan's own
// (one file system, exclusion globs on names).
struct FolderChooserOptions {
  bool oneFileSystem = false;
  std::vector<std::string> excludes;

  bool operator==(const FolderChooserOptions&) const = default;
};

class FolderChooserState {
 public:
  // Starts in start (or "/" when that is not a folder) with the options given.
  explicit FolderChooserState(const std::string& start, FolderChooserOptions options = {});

  // $HOME when it names a folder, else "/".
  static std::string homeFolder();
  static bool isFolder(const std::string& path);
  // A regular file (or a link to one) whose name ends in ".json".
  static bool isScanFileName(const std::string& path);
  // What OK accepts: a folder or such a file.
  static bool isChoosable(const std::string& path) {
    return isFolder(path) || isScanFileName(path);
  }
  // The folder above path ("/" stays "/").
  static std::string parentOf(const std::string& path);
  static std::string join(const std::string& folder, const std::string& name);

  const std::string& folder() const { return folder_; }
  // The sub-folders, then the scan files.
  const std::vector<std::string>& entries() const { return entries_; }
  // Whether entry index is a scan file (it comes after every folder).
  bool isFile(int index) const { return index >= folderCount_; }
  // Empty, or why the current folder could not be listed.
  const std::string& listError() const { return listError_; }

  int selected() const { return selected_; }
  void select(int index);  // -1 (or any index out of range) selects nothing
  // The path the selection stands for: the selected sub-folder, else the folder.
  std::string selectionPath() const;

  // Moves into a folder and lists it again; when it is no folder (any more)
  // the current one stays, listed afresh, and the result is false. A scan
  // file's index changes nothing and gives false.
  bool enter(int index);
  bool open(const std::string& folder);
  void up();
  bool atRoot() const { return folder_ == "/"; }

  // The path a typed text names: "~" and "~/..." start in the home folder,
  // a relative path starts in the current folder; other bytes are kept.
  std::string resolveTyped(const std::string& typed) const;

  const FolderChooserOptions& options() const { return options_; }
  void setOneFileSystem(bool on) { options_.oneFileSystem = on; }
  // The exclusion patterns as one line: separated by spaces, a separator
  // inside a pattern escaped with a backslash (which the glob reads as that
  // character itself).
  std::string excludeText() const;
  // The patterns of a typed line: separated by spaces, tabs or commas (any
  // number of them); a backslash keeps the next character in the pattern,
  // the backslash too, for the glob.
  void setExcludeText(const std::string& text);

 private:
  void reload();
  std::string folder_;
  std::vector<std::string> entries_;
  int folderCount_ = 0;
  FolderChooserOptions options_;
  std::string listError_;
  int selected_ = -1;
};

}  // namespace arbolux
