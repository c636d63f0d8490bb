#pragma once
// The walk behind the scanner: visits the folder open as a descriptor and
// everything below it and reports to a ScanSink, with the error semantics
// described in tree/scanner.h. What the walk does besides calling the sink
// (logging a read error, asking whether a failed listing had already been
// cut by the sink) goes through WalkHooks, so the same walk can run ahead of
// the sink on another thread.
#include <sys/types.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "tree/dir_listing.h"
#include "tree/scanner.h"

namespace arbolux {

class WalkHooks {
 public:
  virtual ~WalkHooks() = default;
  // An entry or a listing failed: the folder's listing stops there.
  virtual void readError() = 0;
  // A sub-folder was created in the sink but its listing is not visited
  // (it cannot be opened or listed); the parent's listing stops there.
  virtual void folderNotEntered() {}
  // The top frame's own listing failed to open or advance. True when the
  // sink had already failed inside that listing and cut it: the listing
  // then ends as cut by that failure, which its parent ignores.
  virtual bool listingCutBySink() { return false; }
};

// Logs read errors and never sees a cut listing: the sink is called in step.
class LoggingHooks final : public WalkHooks {
 public:
  void readError() override;
};

class ScanWalker {
 public:
  ScanWalker(ScanSink& sink, WalkHooks& hooks) : sink_(sink), hooks_(hooks) {}
  ~ScanWalker();
  ScanWalker(const ScanWalker&) = delete;
  ScanWalker& operator=(const ScanWalker&) = delete;

  // Walks the folder open as fd (taken) whose sink folder is top; the
  // scan's result.
  bool walk(ScanSink::Folder top, int fd);

 private:
  struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId&) const = default;
  };
  struct FileIdHash {
    size_t operator()(const FileId& id) const;
  };
  // One folder whose listing is being visited: the state a recursive call
  // would keep in its frame.
  struct Frame {
    ScanSink::Folder folder;
    int fd;
    FileId id;
    DirListing listing;
    size_t next = 0;
    bool result = true;
  };

  bool push(ScanSink::Folder folder, int fd);
  void visitEntry();
  bool tryEntry();
  void entryError();
  void finish();
  void raise();
  void popFrame();
  bool ensureOpen(Frame& frame);
  static bool hasId(int fd, const FileId& id);
  int climb(int from, size_t levels, const FileId& expected);
  int descend(size_t index);
  void closeAnchor();

  ScanSink& sink_;
  WalkHooks& hooks_;
  std::vector<Frame> stack_;
  std::unordered_set<FileId, FileIdHash> ancestors_;
  // Descriptor of a folder below the top frame, kept to reopen closed
  // ancestors from; anchorLevels_ is how far the top frame lies above it.
  int anchorFd_ = -1;
  size_t anchorLevels_ = 0;
  bool outcome_ = false;
};

}  // namespace arbolux
