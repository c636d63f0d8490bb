/*
 * A mutex guards the waiting batches and the end flags; each side sleeps on its own condition
 * variable until the other changes them.
 */
#include "tree/scan_queue.h"

namespace arbolux {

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
  // Batches are handed out before closed_ counts, so those published before close() still get
  // played.
  if (waiting_.empty()) return nullptr;
  std::unique_ptr<ScanRecord> batch = std::move(waiting_.front());
  waiting_.pop_front();
  toWalker_.notify_one();
  return batch;
}

void ScanQueue::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  toWalker_.notify_all();
}

}  // namespace arbolux
