#include "base/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/escape.h"
#include "base/log.h"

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

// Whether a target is being rewritten in place, for holdEndingSignal: idle,
// rewriting (ending signals held), or ending (a handler took the process
// down: no rewrite may start).
enum RewriteState : int { kIdle, kRewriting, kEnding };
std::atomic<int> rewriteState{kIdle};
std::atomic<int> heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

// While it lives, no signal ends the process before the rewrite is whole:
// this thread blocks every signal but the faults, and a handler running on
// another thread holds its signal (holdEndingSignal). Ready() is false when
// the process is ending already.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, fault);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
    int idle = kIdle;
    ready_ = rewriteState.compare_exchange_strong(idle, kRewriting);
  }
  ~SignalsHeld() {
    if (ready_) rewriteState.store(kIdle);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);  // a blocked one arrives now
    if (const int held = heldSignal.exchange(0)) raise(held);
  }
  bool ready() const { return ready_; }

 private:
  sigset_t previous_;
  bool ready_ = false;
};

// The folder for a temporary that cannot lie beside its target.
std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

bool readAllAt(int fd, char* data, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool writeAllAt(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

bool holdEndingSignal(int signal) noexcept {
  int idle = kIdle;
  if (rewriteState.compare_exchange_strong(idle, kEnding)) return false;
  if (rewriteState.load() == kEnding) return false;
  heldSignal.store(signal);
  return true;
}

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
      openInPlace();  // a writable file in a folder that takes no new names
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

// The target opened for writing but left as it is until the commit copies
// the temporary over it.
void OutputFile::openInPlace() {
  targetFd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (targetFd_ < 0) {
    fail(errno);
    return;
  }
  std::string name = temporaryFolder() + "/arbolux-output-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(errno);
    return;
  }
  fd_ = fd;
  temporary_ = std::move(name);
  addPending(temporary_.c_str());
}

// Grows the target to the new length first (a full disk or a size limit
// fails there, the target as it was), then copies, syncs and cuts it to the
// new length, every ending signal held meanwhile.
bool OutputFile::copyOverTarget() {
  struct stat made, previous;
  if (fstat(fd_, &made) != 0 || fstat(targetFd_, &previous) != 0) return fail(errno);
  const off_t length = made.st_size;
  SignalsHeld held;
  if (!held.ready()) return fail(EINTR);
  if (length > 0) {
    const int error = posix_fallocate(targetFd_, 0, length);
    if (error != 0) {
      struct stat now;
      if (fstat(targetFd_, &now) == 0 && now.st_size != previous.st_size)
        (void)ftruncate(targetFd_, previous.st_size);
      return fail(error);
    }
  }
  std::vector<char> buffer(size_t{1} << 20);
  for (off_t offset = 0; offset < length;) {
    const size_t size = static_cast<size_t>(std::min<off_t>(length - offset, buffer.size()));
    if (!readAllAt(fd_, buffer.data(), size, offset)) return fail(errno ? errno : EIO);
    if (!writeAllAt(targetFd_, buffer.data(), size, offset)) return fail(errno);
    offset += static_cast<off_t>(size);
  }
  if (ftruncate(targetFd_, length) != 0 || fsync(targetFd_) != 0) return fail(errno);
  log("Rewrote " + escapeControls(path_) +
      " in place: its folder takes no new files, so it was made whole in " + temporaryFolder() +
      " first");
  return true;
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
  const bool inPlace = targetFd_ >= 0;
  if (inPlace) {
    if (ok()) copyOverTarget();
    if (close(targetFd_) != 0 && errno != EINTR) fail(errno);
    targetFd_ = -1;
  }
  if (fd_ >= 0) {
    if (ok() && sync_ && fsync(fd_) != 0) fail(errno);
    // Linux closes the descriptor even when close reports EINTR.
    if (ownsFd_ && close(fd_) != 0 && errno != EINTR) fail(errno);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    if (!inPlace && ok() && rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    if (inPlace || !ok()) unlink(temporary_.c_str());
    dropPending(temporary_.c_str());
  }
  return ok();
}

void OutputFile::discard() {
  done_ = true;
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  if (targetFd_ >= 0) close(targetFd_);
  targetFd_ = -1;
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
