/*
 * Matches a name against each glob until one fits; no patterns exclude nothing.
 */
#include "tree/scan_options.h"

#include <fnmatch.h>

namespace arbolux {

bool ScanOptions::excluded(const char* name) const {
  for (const std::string& pattern : excludes)
    if (fnmatch(pattern.c_str(), name, 0) == 0) return true;
  return false;
}

}  // namespace arbolux
