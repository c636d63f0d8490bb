/*
 * Copies a listing into one string of names with parallel arrays of offsets and types, so later
 * look-ups need no system calls.
 */
#include "tree/dir_listing.h"

#include <dirent.h>

#include <cstring>

namespace arbolux {

namespace {

bool isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

void DirListing::clear() {
  names_.clear();
  offsets_.clear();
  types_.clear();
  errorAt_ = kNoError;
  lastFolder_ = kNoError;
}

std::string_view DirListing::nameView(size_t i) const {
  // The 1 taken off is the NUL: "a" and "bc" are stored in 5 bytes at offsets 0 and 2, so they end
  // at 1 and 4.
  size_t end = i + 1 < offsets_.size() ? offsets_[i + 1] - 1 : names_.size() - 1;
  return std::string_view(names_.data() + offsets_[i], end - offsets_[i]);
}

void DirListing::read(int fd) {
  clear();
  alignas(8) static thread_local char buffer[1 << 17];
  for (;;) {
    ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got == 0) return;
    if (got < 0) {
      // The entries read so far stay, so errorAt() then equals size().
      errorAt_ = offsets_.size();
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (isDotOrDotDot(entry->d_name)) continue;
      offsets_.push_back(names_.size());
      names_.append(entry->d_name, std::strlen(entry->d_name) + 1);
      types_.push_back(entry->d_type);
      // Some file systems report no types, so unknown must count as a possible folder.
      if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) lastFolder_ = types_.size() - 1;
    }
  }
}

}  // namespace arbolux
