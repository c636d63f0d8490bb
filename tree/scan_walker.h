#pragma once
// The walk behind the scanner: visits the folder open as a descriptor and
// everything below it and reports it to a ScanSink as tree/scanner.h
// describes. It never waits for the sink's answers (a refusal is the
// SinkGuard's business), so it can run ahead of the sink on another thread.
// A walk may hand sub-folders over to be walked elsewhere (WalkHandOff); the
// sink then hears nothing of them from this walk.
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tree/descriptor_budget.h"
#include "tree/dir_listing.h"
#include "tree/scan_options.h"
#include "tree/scan_sink.h"

namespace arbolux {

// What all the walks of one scan share.
struct ScanContext {
  const ScanOptions& options;
  DescriptorBudget& budget;
  uint64_t topDevice;  // the top folder's, for ScanOptions::oneFileSystem
};

struct FolderId {
  uint64_t dev;
  uint64_t ino;
  bool operator==(const FolderId&) const = default;
};

class ScanWalker;

// Takes sub-folders a walk offers, to have them walked elsewhere.
class WalkHandOff {
 public:
  virtual ~WalkHandOff() = default;
  // The sub-folder open as fd, named name, listed in the innermost folder of
  // from. True: taken (fd with it), the walk goes on with the next entry.
  virtual bool offer(int fd, std::string_view name, const ScanWalker& from) = 0;
};

class ScanWalker {
 public:
  // Folders more deeply nested than this are not offered to a hand-off.
  static constexpr size_t kMostOfferedDepth = 256;

  // inherited: the identities of the folders above the one to be walked
  // (for a sub-folder handed over), which it must not be one of.
  ScanWalker(ScanSink& sink, const ScanContext& context, WalkHandOff* handOff = nullptr,
             const std::vector<FolderId>& inherited = {});
  ~ScanWalker();
  ScanWalker(const ScanWalker&) = delete;
  ScanWalker& operator=(const ScanWalker&) = delete;

  // Walks the folder open as fd (taken), reported as name under parent.
  // Exceptions of the sink leave the walk.
  void walk(int fd, std::string_view name, ScanSink::Folder parent = nullptr);

  // The folders above the entry being visited: what a sub-folder handed
  // over inherits.
  std::vector<FolderId> ancestors() const;

 private:
  struct FolderIdHash {
    size_t operator()(const FolderId& id) const;
  };
  // One folder whose listing is being visited: the state a recursive call
  // would keep in its frame.
  struct Frame {
    ScanSink::Folder folder = nullptr;
    int fd = -1;
    FolderId id{};
    DirListing listing;
    size_t next = 0;
  };

  bool enter(int fd, std::string_view topName);
  void visitEntry();
  void visitFolder(const char* name);
  bool onOtherFileSystem(const char* name);
  bool handedOff(int fd);
  void breakOff();
  void leave();
  void keepAncestor();
  void closeKept();
  int openFolder(int at, const char* name);
  bool ensureOpen(Frame& frame);
  static bool hasId(int fd, const FolderId& id);
  int climb(int from, size_t levels, const FolderId& expected);
  int descend(size_t index);
  void closeAnchor();

  ScanSink& sink_;
  const ScanContext& context_;
  WalkHandOff* handOff_;
  size_t inheritedDepth_;
  ScanSink::Folder topParent_ = nullptr;
  std::vector<Frame> stack_;
  std::unordered_set<FolderId, FolderIdHash> ancestors_;
  // Descriptors held under the budget: those of the keptCount_ frames right
  // below the innermost one (never the top frame's, which stays open).
  size_t keptCount_ = 0;
  // Descriptor of a folder below the innermost frame, kept to reopen closed
  // ancestors from; anchorLevels_ is how far the innermost frame lies above it.
  int anchorFd_ = -1;
  size_t anchorLevels_ = 0;
};

}  // namespace arbolux
