/*
 * Holds what a folder chooser shows and has selected, without drawing it. Opening a folder,
 * entering a listed one and going up all end in open(), which settles folder_ and has reload()
 * rebuild the list: sub-folders first, then .json files, each group sorted. Reloading drops the
 * selection, so an index is good only until the next reload. Typed paths and exclude patterns are
 * turned from text into values here too.
 */
#include "ui/folder_chooser_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/utf8.h"

namespace fs = std::filesystem;

namespace arbolux {

namespace {

// Folds ASCII and Latin-1 capitals to small letters for the ordering.
std::u32string sortKey(const std::string& name) {
  std::u32string key = decodeUtf8(name);
  for (char32_t& c : key) {
    // Small letters lie 0x20 above their capitals in both ranges, as 0xC9 to 0xE9. 0xD7 is the
    // multiplication sign, not a letter, and is left alone.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  }
  return key;
}

void sortCaseInsensitively(std::vector<std::string>& names) {
  std::vector<std::pair<std::u32string, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) keyed.emplace_back(sortKey(name), std::move(name));
  // Names with equal keys are ordered by their original bytes, so "A" comes before "a" whatever
  // order the disk gave.
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& entry : keyed) names.push_back(std::move(entry.second));
}

bool endsWithJson(const std::string& name) {
  static constexpr std::string_view kSuffix = ".json";
  return name.size() >= kSuffix.size() &&
         std::string_view(name).substr(name.size() - kSuffix.size()) == kSuffix;
}

bool isPatternSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Removes a trailing separator, except from the root itself.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

FolderChooserState::FolderChooserState(const std::string& start, FolderChooserOptions options)
    : options_(std::move(options)) {
  open(start);
}

std::string FolderChooserState::homeFolder() {
  const char* home = std::getenv("HOME");
  // HOME counts when it is an absolute path to an existing folder; otherwise the root stands in.
  if (home && *home == '/' && isFolder(home)) return withoutTrailingSlash(home);
  return "/";
}

bool FolderChooserState::isFolder(const std::string& path) {
  std::error_code error;
  // With the error code argument, a failed lookup gives false instead of throwing.
  return !path.empty() && fs::is_directory(fs::path(path), error);
}

// Looks at the disk as well as the name: the suffix must match in small letters and the path must
// lead to a regular file.
bool FolderChooserState::isScanFileName(const std::string& path) {
  std::error_code error;
  return endsWithJson(path) && fs::is_regular_file(fs::path(path), error);
}

std::string FolderChooserState::parentOf(const std::string& path) {
  const std::string trimmed = withoutTrailingSlash(path);
  const auto slash = trimmed.find_last_of('/');
  // "/a/b" gives "/a", while "/a", "/" and a name without a slash all give "/".
  if (slash == std::string::npos || slash == 0) return "/";
  return withoutTrailingSlash(trimmed.substr(0, slash));
}

std::string FolderChooserState::join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool FolderChooserState::open(const std::string& folder) {
  // A path that is not a folder leaves folder_ as it was, or makes it "/" if it was empty; the
  // list is read again either way.
  const bool found = isFolder(folder);
  if (found) folder_ = withoutTrailingSlash(folder);
  else if (folder_.empty()) folder_ = "/";
  reload();
  return found;
}

void FolderChooserState::reload() {
  entries_.clear();
  listError_.clear();
  selected_ = -1;
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator it(fs::path(folder_), fs::directory_options::skip_permission_denied,
                            error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    // Kept apart from error, so an entry whose kind cannot be told is left out without ending the
    // listing.
    std::error_code kindError;
    std::string name = it->path().filename().string();
    if (it->is_directory(kindError))
      entries_.push_back(std::move(name));
    else if (endsWithJson(name) && it->is_regular_file(kindError))
      files.push_back(std::move(name));
  }
  if (error) listError_ = "This folder cannot be read: " + error.message();
  sortCaseInsensitively(entries_);
  sortCaseInsensitively(files);
  // Counted before the files are appended: indices below folderCount_ are folders, which enter()
  // relies on.
  folderCount_ = static_cast<int>(entries_.size());
  entries_.insert(entries_.end(), std::make_move_iterator(files.begin()),
                  std::make_move_iterator(files.end()));
}

void FolderChooserState::select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
}

std::string FolderChooserState::selectionPath() const {
  // With nothing selected, the folder being shown is itself the choice.
  return selected_ < 0 ? folder_ : join(folder_, entries_[selected_]);
}

bool FolderChooserState::enter(int index) {
  if (index < 0 || index >= folderCount_) return false;
  // join() builds a new string, which matters because open() clears entries_ while reloading.
  return open(join(folder_, entries_[index]));
}

void FolderChooserState::up() { open(parentOf(folder_)); }

std::string FolderChooserState::resolveTyped(const std::string& typed) const {
  if (typed.empty()) return typed;
  if (typed == "~") return homeFolder();
  // With a home of "/h", "~/docs" becomes "/h/docs". Other names starting with "~" are taken as
  // entries of the current folder.
  if (typed.rfind("~/", 0) == 0) return join(homeFolder(), typed.substr(2));
  if (typed.front() == '/') return typed;
  return join(folder_, typed);
}

std::string FolderChooserState::excludeText() const {
  std::string text;
  for (const std::string& pattern : options_.excludes) {
    if (!text.empty()) text += ' ';
    for (char c : pattern) {
      if (isPatternSeparator(c)) text += '\\';
      text += c;
    }
  }
  return text;
}

void FolderChooserState::setExcludeText(const std::string& text) {
  options_.excludes.clear();
  std::string pattern;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isPatternSeparator(text[i])) {
      if (!pattern.empty()) options_.excludes.push_back(std::move(pattern));
      // A moved-from string has no certain content, so it is emptied before the next pattern.
      pattern.clear();
      continue;
    }
    pattern += text[i];
    if (text[i] == '\\' && i + 1 < text.size()) pattern += text[++i];
  }
  if (!pattern.empty()) options_.excludes.push_back(std::move(pattern));
}

}  // namespace arbolux
