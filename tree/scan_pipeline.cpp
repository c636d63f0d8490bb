/*
 * Runs a producer on a second thread while the calling thread plays its events into the guard,
 * with a ScanQueue between them. The producer ends the exchange by closing the queue, a failing
 * sink by cancelling it; either way the thread is joined before control leaves runPipelined.
 */
#include "tree/scan_pipeline.h"

#include <unistd.h>

#include <system_error>
#include <thread>
#include <utility>

#include "tree/scan_queue.h"
#include "tree/scan_record.h"
#include "tree/scan_walker.h"

namespace arbolux {

namespace {

// The walking side's sink: records into batches and publishes the full ones.
class BatchWriter final : public ScanRecorder {
 public:
  // The base gets nullptr because batch_ does not exist yet; record_ must be set before the first
  // event.
  explicit BatchWriter(ScanQueue& queue) : ScanRecorder(nullptr), queue_(queue) {
    batch_ = queue.emptyBatch();
    record_ = batch_.get();
  }
  // Publishes what is left.
  void flush() {
    if (batch_->events.empty()) return;
    // Taken before publishing, so that if this throws, batch_ and record_ still refer to the
    // filled record.
    std::unique_ptr<ScanRecord> next = queue_.emptyBatch();
    queue_.publish(std::move(batch_));
    batch_ = std::move(next);
    record_ = batch_.get();
  }

 private:
  void added() override {
    if (batch_->batchFull()) flush();
  }

  ScanQueue& queue_;
  std::unique_ptr<ScanRecord> batch_;
};

// The producing thread: everything produce reports, in batches.
void produceInto(ScanQueue& queue, const Producer& produce) {
  std::exception_ptr error;
  try {
    BatchWriter writer(queue);
    produce(writer);
    writer.flush();
  } catch (const ScanCancelled&) {
  } catch (...) {
    error = std::current_exception();
  }
  // Needed after a failure too: a consumer waiting in take() wakes only for a batch or a close.
  queue.close(error);
}

}  // namespace

void runPipelined(SinkGuard& guard, const Producer& produce) {
  ScanQueue queue;
  std::thread producing;
  try {
    producing = std::thread(produceInto, std::ref(queue), std::cref(produce));
  } catch (const std::system_error&) {
    produce(guard);
    return;
  }
  ScanPlayer player(guard);
  try {
    while (std::unique_ptr<ScanRecord> batch = queue.take()) {
      player.play(*batch);
      queue.played(std::move(batch));
    }
  } catch (...) {
    // Cancel before joining, or a producer waiting in publish() on a full queue would never end.
    queue.cancel();
    producing.join();
    throw;
  }
  producing.join();
  if (queue.error()) std::rethrow_exception(queue.error());
}

void scanPipelined(SinkGuard& guard, const ScanContext& context, int fd, std::string_view name) {
  try {
    runPipelined(guard, [&](ScanSink& sink) {
      // Setting fd to -1 marks it as handed over, so neither close below closes it again.
      ScanWalker(sink, context).walk(std::exchange(fd, -1), name);
    });
  } catch (...) {
    if (fd >= 0) close(fd);  // the walk did not start
    throw;
  }
  if (fd >= 0) close(fd);
}

}  // namespace arbolux
