#pragma once
// A scan written down: the events a ScanSink was sent, in order, kept
// compactly (names in one buffer), and played back into another sink with
// the same calls. The pipelined and the parallel scans hand their walks over
// in such records; a test can record a whole scan and play it back.
//
// A record may also hold links: places where the events of another record
// (a sub-folder walked elsewhere) belong. The player stops at each, and
// whoever plays the records goes on with the linked one first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/mapped_memory.h"
#include "tree/scan_sink.h"

namespace arbolux {

struct ScanRecord {
  enum class Kind : uint8_t {
    folderEntered, file, folderLeft, entryError, listingError, notEntered, otherFileSystem, link,
  };
  // 40 bytes: a big scan's records may hold a million of them at a time.
  // A record meets few device numbers; an event keeps its one's index.
  struct Event {
    int64_t bytes;
    int64_t diskBytes;
    uint64_t ino;
    uint32_t nlink;
    uint32_t nameOffset;  // a link: its index in links
    uint32_t nameLength;
    uint16_t device;      // in devices
    Kind kind;
    uint8_t flags;
  };
  static constexpr uint8_t kBrokenListing = 1, kExecutable = 2;
  // What a record handed between threads holds before it is passed on.
  static constexpr size_t kBatchEvents = 4096;
  static constexpr size_t kBatchNameBytes = 1 << 17;

  // Mapped blocks: a batch's memory goes back to the system once freed.
  std::vector<Event, MappedAllocator<Event>> events;
  std::basic_string<char, std::char_traits<char>, MappedAllocator<char>> names;
  std::vector<void*> links;
  std::vector<uint64_t> devices;

  void add(Kind kind, std::string_view name = {}, const EntryStat& stat = {});
  void addLink(void* target);
  std::string_view name(const Event& event) const {
    return std::string_view(names.data() + event.nameOffset, event.nameLength);
  }
  void* link(const Event& event) const { return links[event.nameOffset]; }
  EntryStat stat(const Event& event) const;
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

  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;

 protected:
  // After each event; a subclass may pass the record on and start another.
  virtual void added() {}

  ScanRecord* record_;

 private:
  void add(ScanRecord::Kind kind, std::string_view name = {}, const EntryStat& stat = {});
};

// Plays records into a sink, one after another as parts of one scan, with
// the sink's own folders in the calls.
class ScanPlayer {
 public:
  explicit ScanPlayer(ScanSink& sink) : sink_(sink) {}

  // Plays the events from index from on up to the first link (whose index
  // it returns) or to the end (events.size()). Exceptions of the sink pass
  // through; the player is of no use after one.
  size_t play(const ScanRecord& record, size_t from = 0);

 private:
  ScanSink::Folder innermost() const { return folders_.empty() ? nullptr : folders_.back(); }

  ScanSink& sink_;
  std::vector<ScanSink::Folder> folders_;  // entered and not left, innermost last
};

}  // namespace arbolux
