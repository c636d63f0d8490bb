#pragma once
// Hands the entries a walk reports from the walking thread to the thread that
// calls the sink, a batch of a few thousand at a time, one lock per batch.
// Batches are recycled, and only a few may wait at a time, which bounds the
// memory a walk that runs far ahead can take.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace arbolux {

struct ScanBatch {
  // folderNotEntered ends a folder whose listing was not visited, without
  // the sink's folderDone.
  enum class Kind : uint8_t { folder, file, folderDone, folderNotEntered, readError };
  struct Entry {
    int64_t bytes;
    uint32_t nameOffset;
    uint32_t nameLength;
    Kind kind;
  };
  static constexpr size_t kEntries = 4096;
  static constexpr size_t kNameBytes = 1 << 17;

  std::vector<Entry> entries;
  std::string names;

  // Capacity is reserved for a full batch and a name is at most NAME_MAX
  // bytes, so adding to a batch that is not full does not allocate.
  void add(Kind kind, std::string_view name = {}, int64_t bytes = 0);
  std::string_view name(const Entry& entry) const {
    return std::string_view(names.data() + entry.nameOffset, entry.nameLength);
  }
  bool full() const { return entries.size() >= kEntries || names.size() >= kNameBytes; }
  void clear();
};

// Thrown on the walking side once the consumer has stopped taking batches.
// Deliberately no std::exception: the walk's per-entry guards let it pass.
struct ScanCancelled {};

class ScanQueue {
 public:
  // Walking side.
  std::unique_ptr<ScanBatch> emptyBatch();
  // Waits while too many batches wait; throws ScanCancelled after cancel().
  void publish(std::unique_ptr<ScanBatch> batch);
  // Waits until the consumer has played every published batch and returns
  // whether it then stood inside a listing cut by a failure of the sink.
  bool listingCut();
  // The walk has ended with this result or this exception.
  void close(bool outcome, std::exception_ptr error);

  // Consuming side.
  // The next batch, or nullptr once the walk has ended and all were taken.
  std::unique_ptr<ScanBatch> take();
  // The batch was played; inCutListing: see listingCut().
  void played(std::unique_ptr<ScanBatch> batch, bool inCutListing);
  // The consumer gives up; the walk stops at its next publish.
  void cancel();
  bool outcome() const { return outcome_; }
  std::exception_ptr error() const { return error_; }

 private:
  static constexpr size_t kMaxWaiting = 16;

  std::mutex mutex_;
  std::condition_variable toConsumer_, toWalker_;
  std::deque<std::unique_ptr<ScanBatch>> waiting_;
  std::vector<std::unique_ptr<ScanBatch>> spare_;
  uint64_t published_ = 0, playedCount_ = 0;
  bool inCutListing_ = false;
  bool closed_ = false, cancelled_ = false;
  bool outcome_ = false;
  std::exception_ptr error_;
};

}  // namespace arbolux
