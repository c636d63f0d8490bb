#pragma once
// The walking side of a pipelined scan: stands in for the sink, records each
// call as an entry of the current batch and publishes full batches. Its
// folders are placeholders; the sink's own folders exist only on the
// consuming side, which follows the nesting of the entries.
#include <memory>

#include "tree/scan_queue.h"
#include "tree/scan_walker.h"

namespace arbolux {

class BatchWriter final : public ScanSink, public WalkHooks {
 public:
  explicit BatchWriter(ScanQueue& queue) : queue_(queue), batch_(queue.emptyBatch()) {}

  Folder createFolder(Folder parent, std::string_view name) override;
  void createFile(Folder parent, std::string_view name, int64_t bytes) override;
  void folderDone(Folder folder) override;
  void readError() override;
  void folderNotEntered() override;
  // Rare (a listing failing part-way): waits for the consumer to catch up.
  bool listingCutBySink() override;
  // Publishes what is left.
  void flush();

 private:
  void add(ScanBatch::Kind kind, std::string_view name = {}, int64_t bytes = 0);

  ScanQueue& queue_;
  std::unique_ptr<ScanBatch> batch_;
};

}  // namespace arbolux
