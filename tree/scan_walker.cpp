#include "tree/scan_walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "base/log.h"

namespace arbolux {

namespace {

// Descriptors kept open: the top folder's and those of the nearest ancestors;
// the others are closed and reopened when their listing goes on.
constexpr size_t kOpenAncestors = 200;
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

void LoggingHooks::readError() { log(kReadErrorMessage); }

size_t ScanWalker::FileIdHash::operator()(const FileId& id) const {
  return std::hash<uint64_t>()(static_cast<uint64_t>(id.ino) * 0x9E3779B97F4A7C15ull ^
                               static_cast<uint64_t>(id.dev));
}

bool ScanWalker::hasId(int fd, const FileId& id) {
  struct stat st;
  return fstat(fd, &st) == 0 && FileId{st.st_dev, st.st_ino} == id;
}

ScanWalker::~ScanWalker() {
  closeAnchor();
  for (Frame& frame : stack_)
    if (frame.fd >= 0) close(frame.fd);
}

void ScanWalker::closeAnchor() {
  if (anchorFd_ >= 0) close(anchorFd_);
  anchorFd_ = -1;
  anchorLevels_ = 0;
}

bool ScanWalker::walk(ScanSink::Folder top, int fd) {
  try {
    if (!push(top, fd)) return false;
  } catch (const std::exception&) {
    return false;
  }
  while (!stack_.empty()) {
    Frame& frame = stack_.back();
    bool more = frame.next < frame.listing.size();
    if (frame.next == frame.listing.errorAt() || (more && !ensureOpen(frame)))
      raise();
    else if (!more)
      finish();
    else
      visitEntry();
  }
  return outcome_;
}

// Takes fd; false (fd closed) when the folder cannot be listed: its identity
// is unreadable, it is its own ancestor (a bind-mount loop) or the listing
// cannot be opened.
bool ScanWalker::push(ScanSink::Folder folder, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || ancestors_.count(FileId{st.st_dev, st.st_ino}) != 0) {
    close(fd);
    return false;
  }
  const FileId id{st.st_dev, st.st_ino};
  try {
    Frame frame{folder, fd, id, {}, 0, true};
    frame.listing.read(fd);
    ancestors_.insert(id);
    try {
      stack_.push_back(std::move(frame));
    } catch (...) {
      ancestors_.erase(id);
      throw;
    }
  } catch (...) {
    close(fd);
    throw;
  }
  if (stack_.size() > kOpenAncestors + 1) {  // the top folder stays open
    Frame& old = stack_[stack_.size() - 1 - kOpenAncestors];
    if (old.fd >= 0) close(old.fd);
    old.fd = -1;
  }
  return true;
}

void ScanWalker::visitEntry() {
  if (!tryEntry()) entryError();
}

// The guarded part of visiting the top frame's next entry; false when it
// caught an error. On success the frame has advanced or a child was pushed.
bool ScanWalker::tryEntry() {
  Frame& frame = stack_.back();
  const size_t index = frame.next;
  const char* name = frame.listing.name(index);
  bool isDir = frame.listing.type(index) == DT_DIR;
  int64_t bytes = 0;
  if (!isDir) {
    struct stat st;
    if (fstatat(frame.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    isDir = S_ISDIR(st.st_mode);
    bytes = st.st_size;
  }
  try {
    if (!isDir) {
      sink_.createFile(frame.folder, frame.listing.nameView(index), bytes);
      ++frame.next;
      return true;
    }
    int fd = openat(frame.fd, name, kDirFlags);
    if (fd < 0 && errno == ENOENT) {  // gone since it was listed: skipped quietly
      ++frame.next;
      return true;
    }
    ScanSink::Folder child;
    try {
      child = sink_.createFolder(frame.folder, frame.listing.nameView(index));
    } catch (...) {
      if (fd >= 0) close(fd);
      throw;
    }
    bool entered = false;
    try {
      entered = fd >= 0 && push(child, fd);
    } catch (...) {
      hooks_.folderNotEntered();
      throw;
    }
    if (!entered) hooks_.folderNotEntered();
    return entered;
  } catch (const std::exception&) {
    return false;
  }
}

// The guard of the top frame caught an error: its listing stops there.
void ScanWalker::entryError() {
  hooks_.readError();
  stack_.back().result = false;
  finish();
}

// The top frame's call returns its result; its parent advances.
void ScanWalker::finish() {
  bool result = stack_.back().result;
  popFrame();
  if (stack_.empty())
    outcome_ = result;
  else
    ++stack_.back().next;
}

// The top frame's listing failed: the error leaves its call and is caught by
// the parent's guard; out of the top folder it fails the scan. A listing the
// sink had cut already ended at that failure instead.
void ScanWalker::raise() {
  if (hooks_.listingCutBySink()) {
    stack_.back().result = false;
    finish();
    return;
  }
  popFrame();
  if (stack_.empty())
    outcome_ = false;
  else
    entryError();
}

void ScanWalker::popFrame() {
  Frame& frame = stack_.back();
  sink_.folderDone(frame.folder);
  ancestors_.erase(frame.id);
  bool parentClosed = stack_.size() >= 2 && stack_[stack_.size() - 2].fd < 0;
  if (frame.fd >= 0 && parentClosed) {
    closeAnchor();
    anchorFd_ = frame.fd;
    anchorLevels_ = 1;
  } else if (frame.fd >= 0) {
    close(frame.fd);
  } else if (anchorFd_ >= 0) {
    ++anchorLevels_;
  }
  stack_.pop_back();
  if (stack_.empty()) closeAnchor();
}

// Gives the top frame a descriptor again: climbing from the anchor through
// "..", or, when that does not lead back to the same folder (something on the
// way was moved), walking down by name from the nearest open ancestor. A
// folder found neither way counts as unreadable.
bool ScanWalker::ensureOpen(Frame& frame) {
  if (frame.fd >= 0) {
    closeAnchor();
    return true;
  }
  int fd = -1;
  if (anchorFd_ >= 0) fd = climb(anchorFd_, anchorLevels_, frame.id);
  closeAnchor();
  if (fd < 0) fd = descend(stack_.size() - 1);
  frame.fd = fd;
  return fd >= 0;
}

// The folder levels above from's, if it is the folder expected; else -1.
int ScanWalker::climb(int from, size_t levels, const FileId& expected) {
  int fd = from;
  for (size_t level = 0; level < levels && fd >= 0; ++level) {
    int up = openat(fd, "..", kDirFlags);
    if (fd != from) close(fd);
    fd = up;
  }
  if (fd < 0) return -1;
  if (!hasId(fd, expected)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Opens the frame at index by name from its nearest open ancestor, checking
// every folder on the way; -1 when one is not the folder listed before.
int ScanWalker::descend(size_t index) {
  size_t open = index;
  while (open > 0 && stack_[open - 1].fd < 0) --open;
  if (open == 0) return -1;  // the top frame never closes
  int fd = stack_[open - 1].fd;
  for (size_t level = open; level <= index; ++level) {
    const Frame& parent = stack_[level - 1];
    int down = openat(fd, parent.listing.name(parent.next), kDirFlags);
    if (fd != stack_[open - 1].fd) close(fd);
    fd = down;
    if (fd < 0) return -1;
    if (!hasId(fd, stack_[level].id)) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace arbolux
