#pragma once
// Records handed between threads, a few kept for reuse once played, so a
// long scan allocates few of its batches, and those that waited while a walk
// ran ahead go back to the system. Safe to use from any thread.
#include <memory>
#include <mutex>
#include <vector>

#include "tree/scan_record.h"

namespace arbolux {

class BatchPool {
 public:
  // reserve: new records come with room for a whole batch; keep: how many
  // played ones are kept for reuse at most.
  BatchPool(bool reserve, size_t keep) : reserve_(reserve), keep_(keep) {}

  // An empty record: a kept one, or a new one.
  std::unique_ptr<ScanRecord> take();
  // Cleared and kept for reuse, or freed when enough are kept.
  void give(std::unique_ptr<ScanRecord> batch);

 private:
  const bool reserve_;
  const size_t keep_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<ScanRecord>> spare_;
};

}  // namespace arbolux
