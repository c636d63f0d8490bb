#include "tree/scan_queue.h"

namespace arbolux {

void ScanBatch::add(Kind kind, std::string_view name, int64_t bytes) {
  entries.push_back({bytes, static_cast<uint32_t>(names.size()),
                     static_cast<uint32_t>(name.size()), kind});
  names.append(name);
}

void ScanBatch::clear() {
  entries.clear();
  names.clear();
}

std::unique_ptr<ScanBatch> ScanQueue::emptyBatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<ScanBatch> batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
  }
  auto batch = std::make_unique<ScanBatch>();
  batch->entries.reserve(ScanBatch::kEntries);
  batch->names.reserve(ScanBatch::kNameBytes + 256);
  return batch;
}

void ScanQueue::publish(std::unique_ptr<ScanBatch> batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  toWalker_.wait(lock, [this] { return cancelled_ || waiting_.size() < kMaxWaiting; });
  if (cancelled_) throw ScanCancelled{};
  waiting_.push_back(std::move(batch));
  ++published_;
  toConsumer_.notify_one();
}

bool ScanQueue::listingCut() {
  std::unique_lock<std::mutex> lock(mutex_);
  toWalker_.wait(lock, [this] { return cancelled_ || playedCount_ == published_; });
  if (cancelled_) throw ScanCancelled{};
  return inCutListing_;
}

void ScanQueue::close(bool outcome, std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = outcome;
  error_ = std::move(error);
  closed_ = true;
  toConsumer_.notify_one();
}

std::unique_ptr<ScanBatch> ScanQueue::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  toConsumer_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
  if (waiting_.empty()) return nullptr;
  std::unique_ptr<ScanBatch> batch = std::move(waiting_.front());
  waiting_.pop_front();
  toWalker_.notify_one();
  return batch;
}

void ScanQueue::played(std::unique_ptr<ScanBatch> batch, bool inCutListing) {
  batch->clear();
  std::lock_guard<std::mutex> lock(mutex_);
  ++playedCount_;
  inCutListing_ = inCutListing;
  try {
    spare_.push_back(std::move(batch));
  } catch (...) {  // not kept for reuse: freed
  }
  toWalker_.notify_one();
}

void ScanQueue::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  toWalker_.notify_all();
}

}  // namespace arbolux
