#pragma once
// The sink a load scans into: the entries go to the load's file tree
// builder, the progress is counted as they arrive, and a cancelled
// load is stopped at its next entry by throwing LoadCancelled. That is no
// standard exception, so the scan does not take it for a read error: it
// unwinds out of the scan, which closes what it opened on the way.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "tree/file_tree_builder.h"
#include "tree/scanner.h"

namespace arbolux {

struct LoadCancelled {};

// A name written by the load and read from any thread. Setting it never
// allocates (a name is at most NAME_MAX bytes; a longer one is cut there).
class SharedName {
 public:
  void set(std::string_view name);
  std::string get() const;

 private:
  static constexpr size_t kCapacity = 255;
  mutable std::mutex mutex_;
  std::array<char, kCapacity> bytes_{};
  size_t length_ = 0;
};

// What a load has read so far; written by the load, read from any thread.
struct LoadCounters {
  std::atomic<int64_t> entries{0};    // folders and files
  std::atomic<int64_t> folders{0};
  std::atomic<int64_t> kilobytes{0};  // of the files, each truncated as its entry's size
  SharedName folder;                  // the folder whose listing is being read
};

class LoadSink final : public ScanSink {
 public:
  LoadSink(FileTreeBuilder& builder, LoadCounters& counters, const std::atomic<bool>& cancelled);

  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  // Back in the parent's listing (none after the top folder).
  void folderLeft(Folder folder) override;
  // An entry error makes an unreadable file of 0 kB: one entry more.
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;
  // Once the load is cancelled: the walks on other threads stop as well.
  bool stopped() const override { return cancelled_.load(std::memory_order_relaxed); }

 private:
  void stopIfCancelled() const;

  FileTreeBuilder& entries_;
  LoadCounters& counters_;
  const std::atomic<bool>& cancelled_;
};

}  // namespace arbolux
