#pragma once
// The consuming side of a pipelined scan: makes the sink's calls for the
// entries of each batch, exactly as a scan calling the sink in step would.
//
// When the sink fails (throws a standard exception) for an entry, that scan
// would log the read error, end the folder's listing there and go on with
// the folder's parent. The walk has gone on inside the folder meanwhile, so
// the rest of the folder's entries, sub-folders and their errors included,
// are skipped up to the folder's end. Whether the folder then ended normally
// or by an error of its own listing (which would cut its parent too) is the
// one thing the walk must learn from here; it asks through the queue.
#include <vector>

#include "tree/scan_queue.h"
#include "tree/scanner.h"

namespace arbolux {

class ScanReplay {
 public:
  ScanReplay(ScanSink& sink, ScanSink::Folder top) : sink_(sink), folders_{top} {}

  // Exceptions of folderDone and of the log pass through.
  void play(const ScanBatch& batch);
  // Inside the listing of a folder the sink's failure has cut.
  bool inCutListing() const { return cutting_ && nesting_ == 0; }
  // The sink failed in the top folder's own listing: the scan fails.
  bool topCut() const { return topCut_; }

 private:
  void entry(ScanBatch::Kind kind, std::string_view name, int64_t bytes);
  void skip(ScanBatch::Kind kind);
  void createFolder(std::string_view name);
  void cut(size_t nesting);

  ScanSink& sink_;
  std::vector<ScanSink::Folder> folders_;  // the open folders, innermost last
  bool cutting_ = false;
  size_t nesting_ = 0;  // folders entered below the cut one while skipping
  bool topCut_ = false;
};

}  // namespace arbolux
