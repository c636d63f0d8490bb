#pragma once
// What a scan is told to leave out: entries whose names match a pattern, and
// folders on file systems other than the top folder's.
#include <string>
#include <vector>

namespace arbolux {

struct ScanOptions {
  // Folders on another device than the top folder are not entered; they are
  // reported as folders on another file system.
  bool oneFileSystem = false;
  // Glob patterns (fnmatch, no flags) on an entry's name; a matching entry,
  // file or folder, is left out entirely. The top folder is never left out.
  std::vector<std::string> excludes;

  bool excluded(const char* name) const;
};

}  // namespace arbolux
