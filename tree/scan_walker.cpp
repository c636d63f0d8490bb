#include "tree/scan_walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace arbolux {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

EntryStat entryStatOf(const struct stat& st) {
  const uint32_t links = st.st_nlink > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(st.st_nlink);
  const bool executable = S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  return {st.st_size, static_cast<int64_t>(st.st_blocks) * 512, st.st_dev, st.st_ino, links, false,
          executable};
}

}  // namespace

size_t ScanWalker::FolderIdHash::operator()(const FolderId& id) const {
  return std::hash<uint64_t>()(id.ino * 0x9E3779B97F4A7C15ull ^ id.dev);
}

bool ScanWalker::hasId(int fd, const FolderId& id) {
  struct stat st;
  return fstat(fd, &st) == 0 && FolderId{st.st_dev, st.st_ino} == id;
}

ScanWalker::ScanWalker(ScanSink& sink, const ScanContext& context, WalkHandOff* handOff,
                       const std::vector<FolderId>& inherited)
    : sink_(sink), context_(context), handOff_(handOff), inheritedDepth_(inherited.size()),
      ancestors_(inherited.begin(), inherited.end()) {}

std::vector<FolderId> ScanWalker::ancestors() const {
  return std::vector<FolderId>(ancestors_.begin(), ancestors_.end());
}

ScanWalker::~ScanWalker() {
  closeAnchor();
  for (Frame& frame : stack_)
    if (frame.fd >= 0) close(frame.fd);
  for (; keptCount_ > 0; --keptCount_) context_.budget.give();
}

void ScanWalker::closeAnchor() {
  if (anchorFd_ >= 0) close(anchorFd_);
  anchorFd_ = -1;
  anchorLevels_ = 0;
}

void ScanWalker::walk(int fd, std::string_view name, ScanSink::Folder parent) {
  topParent_ = parent;
  if (!enter(fd, name)) {
    sink_.folderNotEntered(parent, name);
    return;
  }
  while (!stack_.empty()) {
    Frame& frame = stack_.back();
    if (frame.next == frame.listing.errorAt())
      breakOff();
    else if (frame.next == frame.listing.size())
      leave();
    else if (!ensureOpen(frame))
      breakOff();
    else
      visitEntry();
  }
}

// Makes the folder open as fd (taken) the innermost frame, with its listing
// read, and reports it entered: under the innermost frame, named as that
// frame's next entry, or as the top folder, topName. False (fd closed,
// nothing reported) when it cannot be listed: its identity is unreadable, it
// is its own ancestor (a bind-mount loop) or memory runs out.
bool ScanWalker::enter(int fd, std::string_view topName) {
  struct stat st;
  if (fstat(fd, &st) != 0 || ancestors_.count(FolderId{st.st_dev, st.st_ino}) != 0) {
    close(fd);
    return false;
  }
  const FolderId id{st.st_dev, st.st_ino};
  try {
    stack_.emplace_back();
    try {
      stack_.back().listing.read(fd);
      ancestors_.insert(id);
    } catch (const std::bad_alloc&) {
      stack_.pop_back();
      throw;
    }
  } catch (const std::bad_alloc&) {
    close(fd);
    return false;
  }
  stack_.back().fd = fd;
  stack_.back().id = id;
  ScanSink::Folder parent = topParent_;
  std::string_view name = topName;
  if (stack_.size() >= 2) {
    keepAncestor();
    const Frame& above = stack_[stack_.size() - 2];
    parent = above.folder;
    name = above.listing.nameView(above.next);
  }
  EntryStat stat = entryStatOf(st);
  stat.brokenListing = stack_.back().listing.errorAt() != DirListing::kNoError;
  stack_.back().folder = sink_.folderEntered(parent, name, stat);
  return true;
}

void ScanWalker::visitEntry() {
  Frame& frame = stack_.back();
  const size_t index = frame.next;
  const char* name = frame.listing.name(index);
  if (!context_.options.excludes.empty() && context_.options.excluded(name)) {
    ++frame.next;
    return;
  }
  if (frame.listing.type(index) != DT_DIR) {
    struct stat st;
    if (fstatat(frame.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ++frame.next;
      sink_.error(frame.folder, ScanError::entry, frame.listing.nameView(index));
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      ++frame.next;
      sink_.file(frame.folder, frame.listing.nameView(index), entryStatOf(st));
      return;
    }
  }
  visitFolder(name);
}

// The innermost frame's next entry, name, is a folder: left to the other
// file system it is on, entered, handed over, skipped when it has gone since
// it was listed, or else reported as not entered.
void ScanWalker::visitFolder(const char* name) {
  if (context_.options.oneFileSystem && onOtherFileSystem(name)) return;
  int fd = openFolder(stack_.back().fd, name);
  if (fd < 0 && errno == ENOENT) {
    ++stack_.back().next;
    return;
  }
  if (fd >= 0 && handedOff(fd)) return;
  if (fd >= 0 && enter(fd, {})) return;
  Frame& frame = stack_.back();
  sink_.folderNotEntered(frame.folder, frame.listing.nameView(frame.next++));
}

// Reports the innermost frame's next entry, name, if it is a folder on
// another device than the top folder (without mounting anything).
bool ScanWalker::onOtherFileSystem(const char* name) {
  Frame& frame = stack_.back();
  struct stat st;
  if (fstatat(frame.fd, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0 ||
      !S_ISDIR(st.st_mode) || st.st_dev == context_.topDevice)
    return false;
  const size_t index = frame.next++;
  sink_.otherFileSystem(frame.folder, frame.listing.nameView(index), entryStatOf(st));
  return true;
}

// Offers the innermost frame's next entry, a folder open as fd, to the
// hand-off, unless it is the last folder of the listing (which this walk
// goes on into) or lies too deep.
bool ScanWalker::handedOff(int fd) {
  Frame& frame = stack_.back();
  if (!handOff_ || !frame.listing.folderAfter(frame.next) ||
      inheritedDepth_ + stack_.size() >= kMostOfferedDepth ||
      !handOff_->offer(fd, frame.listing.nameView(frame.next), *this))
    return false;
  ++frame.next;
  return true;
}

// The innermost frame's listing cannot be read on: it ends here.
void ScanWalker::breakOff() {
  sink_.error(stack_.back().folder, ScanError::listing, {});
  leave();
}

// The innermost frame's listing has ended; its parent goes on.
void ScanWalker::leave() {
  Frame& frame = stack_.back();
  sink_.folderLeft(frame.folder);
  ancestors_.erase(frame.id);
  const bool parentClosed = stack_.size() >= 2 && stack_[stack_.size() - 2].fd < 0;
  if (frame.fd >= 0 && parentClosed) {  // to climb back to the parent from
    closeAnchor();
    anchorFd_ = frame.fd;
    anchorLevels_ = 1;
  } else if (frame.fd >= 0) {
    close(frame.fd);
  } else if (anchorFd_ >= 0) {
    ++anchorLevels_;
  }
  stack_.pop_back();
  if (stack_.empty()) {
    closeAnchor();
    return;
  }
  if (keptCount_ > 0) {  // the parent's descriptor is in use again, no longer kept
    --keptCount_;
    context_.budget.give();
  }
  ++stack_.back().next;
}

// The frame below the innermost one has just stopped being the innermost:
// its descriptor is kept while the budget allows; else the oldest kept one
// gives up its place, or, with none kept, this one is closed.
void ScanWalker::keepAncestor() {
  const size_t index = stack_.size() - 2;
  Frame& frame = stack_[index];
  if (index == 0 || frame.fd < 0) return;  // the top folder's stays open, unbudgeted
  if (context_.budget.take()) {
    ++keptCount_;
    return;
  }
  Frame& closing = keptCount_ > 0 ? stack_[index - keptCount_] : frame;
  close(closing.fd);
  closing.fd = -1;
}

// Descriptors ran out: the budget is lowered and the kept ones are closed;
// their folders are reopened when their listings go on.
void ScanWalker::closeKept() {
  context_.budget.lower();
  for (size_t i = stack_.size() - 1 - keptCount_; i + 1 < stack_.size(); ++i) {
    close(stack_[i].fd);
    stack_[i].fd = -1;
    context_.budget.give();
  }
  keptCount_ = 0;
}

// A folder relative to at; when descriptors have run out, tried once more
// after closing the kept ones.
int ScanWalker::openFolder(int at, const char* name) {
  int fd = openat(at, name, kDirFlags);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
    const bool closedAny = keptCount_ > 0;
    closeKept();
    if (closedAny) fd = openat(at, name, kDirFlags);
  }
  return fd;
}

// Gives the innermost frame a descriptor again: climbing from the anchor
// through "..", or, when that does not lead back to the same folder
// (something on the way was moved), walking down by name from the nearest
// open ancestor. A folder found neither way cannot be read on.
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
int ScanWalker::climb(int from, size_t levels, const FolderId& expected) {
  int fd = from;
  for (size_t level = 0; level < levels && fd >= 0; ++level) {
    int up = openFolder(fd, "..");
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
  const int start = stack_[open - 1].fd;
  int fd = start;
  for (size_t level = open; level <= index; ++level) {
    const Frame& parent = stack_[level - 1];
    int down = openFolder(fd, parent.listing.name(parent.next));
    if (fd != start) close(fd);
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
