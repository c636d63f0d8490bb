#pragma once
// Hands the records of a walk from the walking thread to the thread that
// plays them into the sink, a batch of a few thousand events at a time, one
// lock per batch. Batches are recycled, and only a few may wait at a time,
// which bounds the memory a walk that runs far ahead can take.
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "tree/batch_pool.h"
#include "tree/scan_record.h"

namespace arbolux {

// Thrown on the walking side once the consumer has stopped taking batches.
// Deliberately no std::exception, so nothing on the way takes it for a
// failure to recover from.
struct ScanCancelled {};

class ScanQueue {
 public:
  // Walking side.
  // An empty record with room for a batch.
  std::unique_ptr<ScanRecord> emptyBatch() { return pool_.take(); }
  // Waits while too many batches wait; throws ScanCancelled after cancel().
  void publish(std::unique_ptr<ScanRecord> batch);
  // The walk has ended, normally or with this exception.
  void close(std::exception_ptr error);

  // Consuming side.
  // The next batch, or nullptr once the walk has ended and all were taken.
  std::unique_ptr<ScanRecord> take();
  // The batch was played and may be reused.
  void played(std::unique_ptr<ScanRecord> batch) { pool_.give(std::move(batch)); }
  // The consumer gives up; the walk stops at its next publish.
  void cancel();
  std::exception_ptr error() const { return error_; }

 private:
  static constexpr size_t kMaxWaiting = 16;

  std::mutex mutex_;
  std::condition_variable toConsumer_, toWalker_;
  std::deque<std::unique_ptr<ScanRecord>> waiting_;
  BatchPool pool_{true, kMaxWaiting + 2};
  bool closed_ = false, cancelled_ = false;
  std::exception_ptr error_;
};

}  // namespace arbolux
