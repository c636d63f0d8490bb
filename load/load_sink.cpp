/*
 * Passes each event of a scan to the tree builder and then counts it for whoever polls. Events
 * that bring an entry first look for a cancel and throw before anything is recorded. Counters are
 * relaxed atomics, while the folder's name, too large for one, goes through a mutex.
 */
#include "load/load_sink.h"

#include <string>

namespace arbolux {

namespace {
void add(std::atomic<int64_t>& counter, int64_t amount) {
  // Relaxed is enough: no addition is lost, and no other data is published through the counters.
  counter.fetch_add(amount, std::memory_order_relaxed);
}
}  // namespace

void SharedName::set(std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // copy returns the bytes it took: a name of 300 gives a length of 255. No terminator is stored,
  // so get depends on length_.
  length_ = name.copy(bytes_.data(), bytes_.size());
}

std::string SharedName::get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::string(bytes_.data(), length_);
}

LoadSink::LoadSink(FileTreeBuilder& builder, LoadCounters& counters,
                   const std::atomic<bool>& cancelled)
    : entries_(builder), counters_(counters), cancelled_(cancelled) {}

void LoadSink::stopIfCancelled() const {
  if (cancelled_.load(std::memory_order_relaxed)) throw LoadCancelled{};
}

ScanSink::Folder LoadSink::folderEntered(Folder parent, std::string_view name,
                                         const EntryStat& stat) {
  stopIfCancelled();
  Folder folder = entries_.folderEntered(parent, name, stat);
  add(counters_.entries, 1);
  add(counters_.folders, 1);
  counters_.folder.set(name);
  return folder;
}

void LoadSink::folderLeft(Folder folder) {
  // There is no cancel check here; the next entry makes it.
  entries_.folderLeft(folder);
  counters_.folder.set(entries_.parentName(folder));
}

void LoadSink::file(Folder parent, std::string_view name, const EntryStat& stat) {
  stopIfCancelled();
  entries_.file(parent, name, stat);
  add(counters_.entries, 1);
  // Truncated file by file: two files of 1000 bytes add 0, not 1.
  add(counters_.kilobytes, stat.bytes / 1024);
}

void LoadSink::error(Folder folder, ScanError what, std::string_view name) {
  stopIfCancelled();
  entries_.error(folder, what, name);
  if (what == ScanError::entry) add(counters_.entries, 1);
}

void LoadSink::folderNotEntered(Folder parent, std::string_view name) {
  stopIfCancelled();
  entries_.folderNotEntered(parent, name);
  add(counters_.entries, 1);
  // Counted as a folder, but the name shown stays, since this folder's listing is not read.
  add(counters_.folders, 1);
}

void LoadSink::otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) {
  stopIfCancelled();
  entries_.otherFileSystem(parent, name, stat);
  add(counters_.entries, 1);
  add(counters_.folders, 1);
}

}  // namespace arbolux
