/*
 * Stores scan events as fixed-size entries that point into tables of names, devices and links, and
 * plays them back. ScanRecorder turns sink calls into events; ScanPlayer turns events into calls,
 * finding each parent from the order of entering and leaving. Offsets and indices hold only within
 * their own record.
 */
#include "tree/scan_record.h"

#include <algorithm>
#include <stdexcept>

namespace arbolux {

static_assert(sizeof(ScanRecord::Event) <= 40);

void ScanRecord::add(Kind kind, std::string_view name, const EntryStat& stat) {
  const uint8_t flags =
      (stat.brokenListing ? kBrokenListing : 0) | (stat.executable ? kExecutable : 0);
  // The previous event's device is tried first, so a run of entries on one device needs no search.
  // The range check covers a record whose devices table is still empty.
  size_t device = events.empty() ? 0 : events.back().device;
  if (device >= devices.size() || devices[device] != stat.dev) {
    device = std::find(devices.begin(), devices.end(), stat.dev) - devices.begin();
    if (device == devices.size()) {
      // The index must fit 16 bits: 65536 devices fit, and the next one throws before the record
      // changes.
      if (device > UINT16_MAX) throw std::length_error("too many devices in a scan record");
      devices.push_back(stat.dev);
    }
  }
  // The offset is the size of names before the append, so the event comes first: "ab" then "cde"
  // get offsets 0 and 2.
  events.push_back({stat.bytes, stat.diskBytes, stat.ino, stat.nlink,
                    static_cast<uint32_t>(names.size()), static_cast<uint32_t>(name.size()),
                    static_cast<uint16_t>(device), kind, flags});
  names.append(name);
}

EntryStat ScanRecord::stat(const Event& event) const {
  EntryStat stat;
  stat.bytes = event.bytes;
  stat.diskBytes = event.diskBytes;
  stat.ino = event.ino;
  stat.nlink = event.nlink;
  stat.brokenListing = (event.flags & kBrokenListing) != 0;
  stat.executable = (event.flags & kExecutable) != 0;
  if (event.device < devices.size()) stat.dev = devices[event.device];
  return stat;
}

void ScanRecord::addLink(void* target) {
  links.push_back(target);
  // nameOffset carries the index in links; device 0 may have no table entry, which add() and
  // stat() check for.
  events.push_back({0, 0, 0, 1, static_cast<uint32_t>(links.size() - 1), 0, 0, Kind::link, 0});
}

void ScanRecord::reserveBatch() {
  events.reserve(kBatchEvents);
  // At 131071 name bytes a batch is not yet full, so the spare 256 must hold one more whole name.
  names.reserve(kBatchNameBytes + 256);
}

void ScanRecord::clear() {
  events.clear();
  names.clear();
  links.clear();
  devices.clear();
}

void ScanRecorder::add(ScanRecord::Kind kind, std::string_view name, const EntryStat& stat) {
  record_->add(kind, name, stat);
  // Comes last because a subclass may replace record_ here.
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
    // Returns the link's own index, so the caller resumes one past it; folders_ keeps the nesting
    // between calls.
    if (event.kind == Kind::link) return i;
    const std::string_view name = record.name(event);
    switch (event.kind) {
      case Kind::folderEntered: {
        ScanSink::Folder parent = innermost();
        // The slot is made before the sink is called, so running out of memory here cannot leave
        // the sink with a folder the player has lost. The parent is read earlier, as innermost()
        // would now return the null slot.
        folders_.push_back(nullptr);
        folders_.back() = sink_.folderEntered(parent, name, record.stat(event));
        break;
      }
      case Kind::file:
        sink_.file(innermost(), name, record.stat(event));
        break;
      case Kind::folderLeft: {
        ScanSink::Folder folder = innermost();
        // Needs an entered folder on the stack, so events must be properly nested across the
        // records played.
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
        sink_.otherFileSystem(innermost(), name, record.stat(event));
        break;
      case Kind::link:
        break;
    }
  }
  return record.events.size();
}

}  // namespace arbolux
