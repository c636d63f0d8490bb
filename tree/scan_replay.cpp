#include "tree/scan_replay.h"

#include <exception>

#include "base/log.h"

namespace arbolux {

void ScanReplay::play(const ScanBatch& batch) {
  for (const ScanBatch::Entry& e : batch.entries) {
    if (cutting_)
      skip(e.kind);
    else
      entry(e.kind, batch.name(e), e.bytes);
  }
}

void ScanReplay::entry(ScanBatch::Kind kind, std::string_view name, int64_t bytes) {
  switch (kind) {
    case ScanBatch::Kind::folder:
      createFolder(name);
      break;
    case ScanBatch::Kind::file:
      try {
        sink_.createFile(folders_.back(), name, bytes);
      } catch (const std::exception&) {
        cut(0);
      }
      break;
    case ScanBatch::Kind::folderDone: {
      ScanSink::Folder folder = folders_.back();
      folders_.pop_back();
      sink_.folderDone(folder);
      break;
    }
    case ScanBatch::Kind::folderNotEntered:
      folders_.pop_back();
      break;
    case ScanBatch::Kind::readError:
      log(kReadErrorMessage);
      break;
  }
}

void ScanReplay::createFolder(std::string_view name) {
  try {
    folders_.push_back(nullptr);
  } catch (const std::exception&) {  // as if the sink had run out of memory
    cut(1);
    return;
  }
  try {
    folders_.back() = sink_.createFolder(folders_[folders_.size() - 2], name);
  } catch (const std::exception&) {
    folders_.pop_back();
    cut(1);
  }
}

// The sink failed in the innermost folder's listing: the read error is
// logged and the folder ends now; what the walk reported for it afterwards is
// skipped. nesting: 1 when the failing entry was a sub-folder, whose own
// entries follow.
void ScanReplay::cut(size_t nesting) {
  log(kReadErrorMessage);
  sink_.folderDone(folders_.back());
  if (folders_.size() == 1) topCut_ = true;
  cutting_ = true;
  nesting_ = nesting;
}

void ScanReplay::skip(ScanBatch::Kind kind) {
  if (kind == ScanBatch::Kind::folder) {
    ++nesting_;
  } else if (kind == ScanBatch::Kind::folderNotEntered) {
    --nesting_;  // its folder was entered while skipping or is the failed one
  } else if (kind == ScanBatch::Kind::folderDone) {
    if (nesting_ > 0) {
      --nesting_;
    } else {  // the cut folder's end: the walk and the sink meet again
      cutting_ = false;
      folders_.pop_back();
    }
  }
}

}  // namespace arbolux
