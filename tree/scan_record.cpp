#include "tree/scan_record.h"

namespace arbolux {

void ScanRecord::add(Kind kind, std::string_view name, int64_t bytes) {
  events.push_back({bytes, static_cast<uint32_t>(names.size()),
                    static_cast<uint32_t>(name.size()), kind});
  names.append(name);
}

void ScanRecord::reserveBatch() {
  events.reserve(kBatchEvents);
  names.reserve(kBatchNameBytes + 256);
}

void ScanRecord::clear() {
  events.clear();
  names.clear();
}

void ScanRecorder::add(ScanRecord::Kind kind, std::string_view name, int64_t bytes) {
  record_->add(kind, name, bytes);
  added();
}

ScanSink::Folder ScanRecorder::folderEntered(Folder, std::string_view name) {
  add(ScanRecord::Kind::folderEntered, name);
  return this;
}

void ScanRecorder::file(Folder, std::string_view name, int64_t bytes) {
  add(ScanRecord::Kind::file, name, bytes);
}

void ScanRecorder::folderLeft(Folder) { add(ScanRecord::Kind::folderLeft); }

void ScanRecorder::error(Folder, ScanError what, std::string_view name) {
  add(what == ScanError::entry ? ScanRecord::Kind::entryError : ScanRecord::Kind::listingError,
      name);
}

void ScanRecorder::folderNotEntered(Folder, std::string_view name) {
  add(ScanRecord::Kind::notEntered, name);
}

void ScanPlayer::play(const ScanRecord& record) {
  using Kind = ScanRecord::Kind;
  for (const ScanRecord::Event& event : record.events) {
    const std::string_view name = record.name(event);
    switch (event.kind) {
      case Kind::folderEntered: {
        ScanSink::Folder parent = innermost();
        folders_.push_back(nullptr);
        folders_.back() = sink_.folderEntered(parent, name);
        break;
      }
      case Kind::file:
        sink_.file(innermost(), name, event.bytes);
        break;
      case Kind::folderLeft: {
        ScanSink::Folder folder = innermost();
        folders_.pop_back();
        sink_.folderLeft(folder);
        break;
      }
      case Kind::entryError:
        sink_.error(innermost(), ScanError::entry, name);
        break;
      case Kind::listingError:
        sink_.error(innermost(), ScanError::listing, name);
        break;
      case Kind::notEntered:
        sink_.folderNotEntered(innermost(), name);
        break;
    }
  }
}

}  // namespace arbolux
