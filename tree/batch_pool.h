#pragma once
// Records handed between threads, kept for reuse once played, so a long
// scan allocates its batches once. Safe to use from any thread.
#include <memory>
#include <mutex>
#include <vector>

#include "tree/scan_record.h"

namespace arbolux {

class BatchPool {
 public:
  // reserve: new records come with room for a whole batch.
  explicit BatchPool(bool reserve) : reserve_(reserve) {}

  // An empty record: a kept one, or a new one.
  std::unique_ptr<ScanRecord> take();
  // Cleared and kept for reuse (freed when it cannot be kept).
  void give(std::unique_ptr<ScanRecord> batch);

 private:
  const bool reserve_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<ScanRecord>> spare_;
};

}  // namespace arbolux
