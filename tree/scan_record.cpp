#include "tree/scan_record.h"

namespace arbolux {

void ScanRecord::add(Kind kind, std::string_view name, const EntryStat& stat) {
  events.push_back({stat, static_cast<uint32_t>(names.size()), static_cast<uint32_t>(name.size()),
                    kind});
  names.append(name);
}

void ScanRecord::addLink(void* target) {
  links.push_back(target);
  events.push_back({{}, static_cast<uint32_t>(links.size() - 1), 0, Kind::link});
}

void ScanRecord::reserveBatch() {
  events.reserve(kBatchEvents);
  names.reserve(kBatchNameBytes + 256);
}

void ScanRecord::clear() {
  events.clear();
  names.clear();
  links.clear();
}

void ScanRecorder::add(ScanRecord::Kind kind, std::string_view name, const EntryStat& stat) {
  record_->add(kind, name, stat);
  added();
}

ScanSink::Folder ScanRecorder::folderEntered(Folder, std::string_view name, const EntryStat& stat) {
  add(ScanRecord::Kind::folderEntered, name, stat);
  return this;
}

void ScanRecorder::file(Folder, std::string_view name, const EntryStat& stat) {
  add(ScanRecord::Kind::file, name, stat);
}

void ScanRecorder::folderLeft(Folder) { add(ScanRecord::Kind::folderLeft); }

void ScanRecorder::error(Folder, ScanError what, std::string_view name) {
  add(what == ScanError::entry ? ScanRecord::Kind::entryError : ScanRecord::Kind::listingError,
      name);
}

void ScanRecorder::folderNotEntered(Folder, std::string_view name) {
  add(ScanRecord::Kind::notEntered, name);
}

void ScanRecorder::otherFileSystem(Folder, std::string_view name, const EntryStat& stat) {
  add(ScanRecord::Kind::otherFileSystem, name, stat);
}

size_t ScanPlayer::play(const ScanRecord& record, size_t from) {
  using Kind = ScanRecord::Kind;
  for (size_t i = from; i < record.events.size(); ++i) {
    const ScanRecord::Event& event = record.events[i];
    if (event.kind == Kind::link) return i;
    const std::string_view name = record.name(event);
    switch (event.kind) {
      case Kind::folderEntered: {
        ScanSink::Folder parent = innermost();
        folders_.push_back(nullptr);
        folders_.back() = sink_.folderEntered(parent, name, event.stat);
        break;
      }
      case Kind::file:
        sink_.file(innermost(), name, event.stat);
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
      case Kind::otherFileSystem:
        sink_.otherFileSystem(innermost(), name, event.stat);
        break;
      case Kind::link:
        break;
    }
  }
  return record.events.size();
}

}  // namespace arbolux
