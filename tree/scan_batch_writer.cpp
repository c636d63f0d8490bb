/*
 * Turns the calls of a walk into entries of one batch, which goes to the queue when full or on
 * flush, so a walk has to end with a flush.
 */
#include "tree/scan_batch_writer.h"

namespace arbolux {

void BatchWriter::add(ScanBatch::Kind kind, std::string_view name, int64_t bytes) {
  batch_->add(kind, name, bytes);
  if (batch_->full()) flush();
}

void BatchWriter::flush() {
  if (batch_->entries.empty()) return;
  // Taken before the full batch is given away, so batch_ is not left null if this throws.
  std::unique_ptr<ScanBatch> next = queue_.emptyBatch();
  queue_.publish(std::move(batch_));
  batch_ = std::move(next);
}

ScanSink::Folder BatchWriter::createFolder(Folder, std::string_view name) {
  add(ScanBatch::Kind::folder, name);
  return this;
}

void BatchWriter::createFile(Folder, std::string_view name, int64_t bytes) {
  add(ScanBatch::Kind::file, name, bytes);
}

void BatchWriter::folderDone(Folder) { add(ScanBatch::Kind::folderDone); }

void BatchWriter::folderNotEntered() { add(ScanBatch::Kind::folderNotEntered); }

void BatchWriter::readError() { add(ScanBatch::Kind::readError); }

bool BatchWriter::listingCutBySink() {
  // Publishes the entries recorded up to here before the queue is asked about them.
  flush();
  return queue_.listingCut();
}

}  // namespace arbolux
