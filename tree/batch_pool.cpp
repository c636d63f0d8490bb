#include "tree/batch_pool.h"

namespace arbolux {

std::unique_ptr<ScanRecord> BatchPool::take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<ScanRecord> batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
  }
  auto batch = std::make_unique<ScanRecord>();
  if (reserve_) batch->reserveBatch();
  return batch;
}

void BatchPool::give(std::unique_ptr<ScanRecord> batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.size() >= keep_) return;  // freed: its blocks go back to the system
  batch->clear();
  try {
    spare_.push_back(std::move(batch));
  } catch (...) {  // not kept for reuse: freed
  }
}

}  // namespace arbolux
