#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace arbolux {

namespace {

// The temporaries being written, for removePendingOutputs. A slot holds the
// path's characters, owned by its OutputFile until it clears the slot.
constexpr size_t kPendingSlots = 8;
std::atomic<const char*> pendingTemporaries[kPendingSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "used from a signal handler");

void addPending(const char* path) {
  for (auto& slot : pendingTemporaries) {
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, path)) return;
  }
}

void dropPending(const char* path) {
  for (auto& slot : pendingTemporaries) {
    const char* expected = path;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

// A name beside target that no other file has yet: ".NAME.arbolux-PID-N".
std::string temporaryName(const std::string& target, unsigned attempt) {
  const size_t slash = target.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Room for the dot and the suffix within a file name's 255 bytes.
  const std::string base = target.substr(start, 200);
  return target.substr(0, start) + "." + base + ".arbolux-" + std::to_string(getpid()) + "-" +
         std::to_string(attempt);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat status;
  if (lstat(path_.c_str(), &status) != 0) {
    openTemporary(path_, -1);  // a new file (or a path that fails as the directory does)
    return;
  }
  if (S_ISLNK(status.st_mode)) {
    // A link keeps pointing where it did: its target is the file replaced.
    char* real = stat(path_.c_str(), &status) == 0 ? realpath(path_.c_str(), nullptr) : nullptr;
    if (!real) {  // dangling: created through the link, as opening it would
      openDirectly();
      return;
    }
    path_ = real;
    std::free(real);
  }
  if (!S_ISREG(status.st_mode)) {
    openDirectly();
    return;
  }
  openTemporary(path_, static_cast<int>(status.st_mode & 07777));
}

OutputFile::OutputFile(int fd) : fd_(fd), ownsFd_(false) {}

OutputFile::~OutputFile() {
  if (!done_) discard();
}

// mode: the existing target's, or -1 for a new file's (0666 less the umask,
// which the system applies on creation).
void OutputFile::openTemporary(const std::string& target, int mode) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporaryName(target, attempt);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0 && mode >= 0 && (errno == EACCES || errno == EPERM)) {
      openDirectly();  // a writable file in a folder that takes no new names
      return;
    }
    if (fd < 0) {
      fail(errno);
      return;
    }
    fd_ = fd;
    sync_ = true;
    temporary_ = std::move(name);
    addPending(temporary_.c_str());
    // A file system without modes may refuse; the contents matter more.
    if (mode >= 0) (void)fchmod(fd_, static_cast<mode_t>(mode));
    return;
  }
  fail(EEXIST);
}

void OutputFile::openDirectly() {
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    fail(errno);
    return;
  }
  struct stat status;
  sync_ = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

bool OutputFile::fail(int errorNumber) {
  if (error_.empty()) error_ = std::strerror(errorNumber);
  return false;
}

bool OutputFile::write(const void* data, size_t size) {
  if (!ok() || done_) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(errno);
    if (written == 0) return fail(EIO);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool OutputFile::commit() {
  if (done_) return ok();
  done_ = true;
  if (fd_ >= 0) {
    if (ok() && sync_ && fsync(fd_) != 0) fail(errno);
    // Linux closes the descriptor even when close reports EINTR.
    if (ownsFd_ && close(fd_) != 0 && errno != EINTR) fail(errno);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    if (ok() && rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    if (!ok()) unlink(temporary_.c_str());
    dropPending(temporary_.c_str());
  }
  return ok();
}

void OutputFile::discard() {
  done_ = true;
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  dropPending(temporary_.c_str());
}

void removePendingOutputs() noexcept {
  for (auto& slot : pendingTemporaries) {
    if (const char* path = slot.load()) unlink(path);
  }
}

}  // namespace arbolux
