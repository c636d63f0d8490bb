#include "tree/scan_pipeline.h"

#include <unistd.h>

#include <system_error>
#include <thread>

#include "tree/scan_batch_writer.h"
#include "tree/scan_queue.h"
#include "tree/scan_replay.h"
#include "tree/scan_walker.h"

namespace arbolux {

namespace {

void walkInto(ScanQueue& queue, int fd) {
  bool outcome = false;
  std::exception_ptr error;
  std::unique_ptr<BatchWriter> writer;
  try {
    writer = std::make_unique<BatchWriter>(queue);
  } catch (const std::exception&) {  // fails as a top folder that cannot be listed
    close(fd);
    queue.close(false, nullptr);
    return;
  }
  try {
    ScanWalker walker(*writer, *writer);
    outcome = walker.walk(writer.get(), fd);
    writer->flush();
  } catch (const ScanCancelled&) {
  } catch (...) {
    error = std::current_exception();
  }
  queue.close(outcome, error);
}

}  // namespace

bool scanPipelined(ScanSink& sink, ScanSink::Folder top, int fd) {
  ScanQueue queue;
  std::thread walking;
  try {
    walking = std::thread(walkInto, std::ref(queue), fd);
  } catch (const std::system_error&) {
    LoggingHooks hooks;
    return ScanWalker(sink, hooks).walk(top, fd);
  }
  ScanReplay replay(sink, top);
  try {
    while (std::unique_ptr<ScanBatch> batch = queue.take()) {
      replay.play(*batch);
      queue.played(std::move(batch), replay.inCutListing());
    }
  } catch (...) {
    queue.cancel();
    walking.join();
    throw;
  }
  walking.join();
  if (queue.error()) std::rethrow_exception(queue.error());
  return queue.outcome() && !replay.topCut();
}

}  // namespace arbolux
