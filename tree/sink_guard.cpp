#include "tree/sink_guard.h"

#include <exception>

#include "base/log.h"
#include "tree/scanner.h"

namespace arbolux {

ScanSink::Folder SinkGuard::folderEntered(Folder parent, std::string_view name,
                                          const EntryStat& stat) {
  if (cutting()) {
    ++depth_;
    return nullptr;
  }
  Folder folder = nullptr;
  try {
    folder = sink_.folderEntered(parent, name, stat);
  } catch (const std::exception&) {
    if (depth_ == 0) throw ScanStopped{};  // the top folder itself: nothing to end
    refused(parent);
  }
  if (depth_ == 0) entered_ = true;
  ++depth_;
  return folder;
}

void SinkGuard::file(Folder parent, std::string_view name, const EntryStat& stat) {
  if (cutting()) return;
  try {
    sink_.file(parent, name, stat);
  } catch (const std::exception&) {
    refused(parent);
  }
}

void SinkGuard::otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) {
  if (cutting()) return;
  try {
    sink_.otherFileSystem(parent, name, stat);
  } catch (const std::exception&) {
    refused(parent);
  }
}

void SinkGuard::folderLeft(Folder folder) {
  if (cutting()) {
    if (depth_ == cutDepth_) cutDepth_ = 0;  // the cut folder's own end: in step again
    --depth_;
    return;
  }
  --depth_;
  sink_.folderLeft(folder);
}

void SinkGuard::error(Folder folder, ScanError what, std::string_view name) {
  if (cutting()) return;
  log(kReadErrorMessage);
  if (what == ScanError::listing) {
    if (depth_ == 1) topBroken_ = true;
    sink_.error(folder, what, name);
    return;
  }
  try {
    sink_.error(folder, what, name);
  } catch (const std::exception&) {
    refused(folder);
  }
}

void SinkGuard::folderNotEntered(Folder parent, std::string_view name) {
  if (cutting()) return;
  if (depth_ == 0) {  // the top folder: the scan fails, quietly
    try {
      sink_.folderNotEntered(parent, name);
    } catch (const std::exception&) {
    }
    return;
  }
  log(kReadErrorMessage);
  try {
    sink_.folderNotEntered(parent, name);
  } catch (const std::exception&) {
    refused(parent);
  }
}

// The sink refused an entry of folder, the innermost one: its listing ends
// now, as a read error of it would end it.
void SinkGuard::refused(Folder folder) {
  log(kReadErrorMessage);
  sink_.error(folder, ScanError::listing, {});
  sink_.folderLeft(folder);
  if (depth_ == 1) {
    topBroken_ = true;
    throw ScanStopped{};
  }
  cutDepth_ = depth_;
}

}  // namespace arbolux
