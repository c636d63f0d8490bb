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
  batch->clear();
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    spare_.push_back(std::move(batch));
  } catch (...) {  // not kept for reuse: freed
  }
}

}  // namespace arbolux
