#pragma once
// The entries of one directory listing, read in one go from an open
// descriptor ("." and ".." left out). A read error part-way is kept as the
// position at which advancing the listing fails, so a walk over the entries
// meets it exactly where a lazy reader would have.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arbolux {

class DirListing {
 public:
  static constexpr size_t kNoError = static_cast<size_t>(-1);

  // Reads every entry of the directory open as fd (which stays open), in
  // large pieces (a buffer of each thread's own).
  void read(int fd);

  size_t size() const { return offsets_.size(); }
  // NUL-terminated, so it can be handed to the *at calls.
  const char* name(size_t i) const { return names_.data() + offsets_[i]; }
  std::string_view nameView(size_t i) const;
  unsigned char type(size_t i) const { return types_[i]; }  // a DT_* value
  // Entries delivered before the listing failed (kNoError: it did not).
  size_t errorAt() const { return errorAt_; }
  // Whether an entry after i may be a folder (its type says so or is unknown).
  bool folderAfter(size_t i) const { return lastFolder_ != kNoError && lastFolder_ > i; }
  void clear();

 private:
  std::string names_;
  std::vector<size_t> offsets_;
  std::vector<unsigned char> types_;
  size_t errorAt_ = kNoError;
  size_t lastFolder_ = kNoError;  // the last entry that may be a folder
};

}  // namespace arbolux
