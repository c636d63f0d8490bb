#include "tree/scan_queue.h"

namespace arbolux {

std::unique_ptr<ScanRecord> ScanQueue::emptyBatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<ScanRecord> batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
  }
  auto batch = std::make_unique<ScanRecord>();
  batch->reserveBatch();
  return batch;
}

void ScanQueue::publish(std::unique_ptr<ScanRecord> batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  toWalker_.wait(lock, [this] { return cancelled_ || waiting_.size() < kMaxWaiting; });
  if (cancelled_) throw ScanCancelled{};
  waiting_.push_back(std::move(batch));
  toConsumer_.notify_one();
}

void ScanQueue::close(std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(mutex_);
  error_ = std::move(error);
  closed_ = true;
  toConsumer_.notify_one();
}

std::unique_ptr<ScanRecord> ScanQueue::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  toConsumer_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
  if (waiting_.empty()) return nullptr;
  std::unique_ptr<ScanRecord> batch = std::move(waiting_.front());
  waiting_.pop_front();
  toWalker_.notify_one();
  return batch;
}

void ScanQueue::played(std::unique_ptr<ScanRecord> batch) {
  batch->clear();
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    spare_.push_back(std::move(batch));
  } catch (...) {  // not kept for reuse: freed
  }
}

void ScanQueue::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  toWalker_.notify_all();
}

}  // namespace arbolux
