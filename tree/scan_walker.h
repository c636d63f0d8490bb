#pragma once
// The walk behind the scanner: visits the folder open as a descriptor and
// everything below it and reports it to a ScanSink as tree/scanner.h
// describes. It never waits for the sink's answers (a refusal is the
// SinkGuard's business), so it can run ahead of the sink on another thread.
#include <sys/types.h>

#include <string_view>
#include <unordered_set>
#include <vector>

#include "tree/descriptor_budget.h"
#include "tree/dir_listing.h"
#include "tree/scan_sink.h"
#include "tree/scanner.h"

namespace arbolux {

class ScanWalker {
 public:
  ScanWalker(ScanSink& sink, DescriptorBudget& budget) : sink_(sink), budget_(budget) {}
  ~ScanWalker();
  ScanWalker(const ScanWalker&) = delete;
  ScanWalker& operator=(const ScanWalker&) = delete;

  // Walks the folder open as fd (taken), reported as the top folder, name.
  // Exceptions of the sink leave the walk.
  void walk(int fd, std::string_view name);
  // How the top folder failed on the walk's side: not entered, or its
  // listing broken off (error 0 and not broken: it did not fail).
  const ScanFailure& topFailure() const { return topFailure_; }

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
    ScanSink::Folder folder = nullptr;
    int fd = -1;
    FileId id{};
    DirListing listing;
    size_t next = 0;
  };

  bool enter(int fd, std::string_view topName);
  void visitEntry();
  void visitFolder(const char* name);
  void breakOff();
  void leave();
  void keepAncestor();
  void closeKept();
  int openFolder(int at, const char* name);
  bool ensureOpen(Frame& frame);
  static bool hasId(int fd, const FileId& id);
  int climb(int from, size_t levels, const FileId& expected);
  int descend(size_t index);
  void closeAnchor();

  ScanSink& sink_;
  DescriptorBudget& budget_;
  ScanFailure topFailure_;
  int enterError_ = 0;  // why the last enter failed
  std::vector<Frame> stack_;
  std::unordered_set<FileId, FileIdHash> ancestors_;
  // Descriptors held under the budget: those of the keptCount_ frames right
  // below the innermost one (never the top frame's, which stays open).
  size_t keptCount_ = 0;
  // Descriptor of a folder below the innermost frame, kept to reopen closed
  // ancestors from; anchorLevels_ is how far the innermost frame lies above it.
  int anchorFd_ = -1;
  size_t anchorLevels_ = 0;
};

}  // namespace arbolux
