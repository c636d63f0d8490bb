#pragma once
// An output file that is whole or absent. A regular (or not yet existing)
// target is written to a temporary file beside it, which is synced and
// renamed over the target only once every write succeeded; on failure, or
// when the object goes uncommitted, the temporary is removed and the target
// stays as it was. A writable target in a folder that takes no new names is
// made whole in a temporary in $TMPDIR (else /tmp) first, then copied over
// the target with the ending signals held, so that a signal leaves either
// the previous file or the new one. Anything else (standard output, a
// device, a pipe) is written directly, every write checked.
#include <string>

namespace arbolux {

class OutputFile {
 public:
  // Opens path for writing; a failure shows in ok() and error().
  explicit OutputFile(std::string path);
  // Writes directly to a descriptor that is already open (standard output:
  // 1); it stays open.
  explicit OutputFile(int fd);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // All of data, or false (and nothing more is written after a failure).
  bool write(const void* data, size_t size);
  // Syncs and closes; puts the temporary in the target's place. False when
  // this or anything before failed.
  bool commit();

  bool ok() const { return error_.empty(); }
  // What failed, as the system says it ("No space left on device").
  const std::string& error() const { return error_; }

 private:
  void openTemporary(const std::string& target, int mode);
  void openInPlace();
  void openDirectly();
  bool copyOverTarget();
  bool fail(int errorNumber);  // keeps the first failure
  void discard();

  std::string path_;       // the target (a link's target for a link)
  std::string temporary_;  // empty when writing directly
  int fd_ = -1;
  int targetFd_ = -1;  // rewritten in place from the temporary: the target, open
  bool ownsFd_ = true;
  bool sync_ = false;  // a regular file: synced before it counts as written
  bool done_ = false;
  std::string error_;
};

// Removes the temporaries of every output file not yet committed. Only
// async-signal-safe calls: for a signal handler that ends the process.
void removePendingOutputs() noexcept;

// For a handler of an ending signal, first thing: true while a target is
// being rewritten in place. The signal is then held (the handler returns at
// once) and raised again when the target is whole.
bool holdEndingSignal(int signal) noexcept;

}  // namespace arbolux
