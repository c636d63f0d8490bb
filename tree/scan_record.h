#pragma once
// A scan written down: the events a ScanSink was sent, in order, kept
// compactly (names in one buffer), and played back into another sink with
// the same calls. The pipelined scan hands its walk over in such records;
// a test can record a whole scan and play it back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tree/scan_sink.h"

namespace arbolux {

struct ScanRecord {
  enum class Kind : uint8_t { folderEntered, file, folderLeft, entryError, listingError, notEntered };
  struct Event {
    int64_t bytes;
    uint32_t nameOffset;
    uint32_t nameLength;
    Kind kind;
  };
  // What a record handed between threads holds before it is passed on.
  static constexpr size_t kBatchEvents = 4096;
  static constexpr size_t kBatchNameBytes = 1 << 17;

  std::vector<Event> events;
  std::string names;

  void add(Kind kind, std::string_view name = {}, int64_t bytes = 0);
  std::string_view name(const Event& event) const {
    return std::string_view(names.data() + event.nameOffset, event.nameLength);
  }
  // With capacity reserved for a batch, adding to a record that is not yet
  // a full batch does not allocate (a name is at most NAME_MAX bytes).
  void reserveBatch();
  bool batchFull() const {
    return events.size() >= kBatchEvents || names.size() >= kBatchNameBytes;
  }
  void clear();
};

// A sink that writes down what it is sent into a record. Its folders are
// placeholders: a record follows the nesting of its events, not handles.
class ScanRecorder : public ScanSink {
 public:
  explicit ScanRecorder(ScanRecord* record) : record_(record) {}

  Folder folderEntered(Folder parent, std::string_view name) override;
  void file(Folder parent, std::string_view name, int64_t bytes) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;

 protected:
  // After each event; a subclass may pass the record on and start another.
  virtual void added() {}

  ScanRecord* record_;

 private:
  void add(ScanRecord::Kind kind, std::string_view name = {}, int64_t bytes = 0);
};

// Plays records into a sink, one after another as parts of one scan, with
// the sink's own folders in the calls.
class ScanPlayer {
 public:
  explicit ScanPlayer(ScanSink& sink) : sink_(sink) {}

  // Exceptions of the sink pass through; the player is of no use after one.
  void play(const ScanRecord& record);

 private:
  ScanSink::Folder innermost() const { return folders_.empty() ? nullptr : folders_.back(); }

  ScanSink& sink_;
  std::vector<ScanSink::Folder> folders_;  // entered and not left, innermost last
};

}  // namespace arbolux
