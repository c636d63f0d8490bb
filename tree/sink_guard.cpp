/*
 * Passes scan events on to the caller's sink and, when the sink throws on an entry, ends that
 * entry's folder for the sink at once while the walk carries on unaware. depth_ follows the walk's
 * enters and leaves even while events are dropped, which shows when the walk has left the cut
 * folder. A refusal by or directly in the top folder throws ScanStopped instead.
 */
#include "tree/sink_guard.h"

#include <cerrno>
#include <new>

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
  } catch (const std::exception& e) {
    if (depth_ == 0) stopAtTheTop(e, false);  // the top folder itself: nothing to end
    // Execution continues below: the refused folder is still counted, with a null handle, because
    // the walk goes on into it and will report it left.
    refused(parent, e);
  }
  if (depth_ == 0) entered_ = true;
  ++depth_;
  return folder;
}

void SinkGuard::file(Folder parent, std::string_view name, const EntryStat& stat) {
  if (cutting()) return;
  try {
    sink_.file(parent, name, stat);
  } catch (const std::exception& e) {
    refused(parent, e);
  }
}

void SinkGuard::otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) {
  if (cutting()) return;
  try {
    sink_.otherFileSystem(parent, name, stat);
  } catch (const std::exception& e) {
    refused(parent, e);
  }
}

void SinkGuard::folderLeft(Folder folder) {
  if (cutting()) {
    // With a cut at depth 3, a subfolder's end arrives at depth 4 and is only counted; the end at
    // 3 lifts the cut.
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
  } catch (const std::exception& e) {
    refused(folder, e);
  }
}

void SinkGuard::folderNotEntered(Folder parent, std::string_view name) {
  if (cutting()) return;
  if (depth_ == 0) {  // the top folder: the scan fails, quietly
    try {
      sink_.folderNotEntered(parent, name);
    } catch (const std::exception&) {
    }
    // entered_ stays false, so succeeded() reports the failure.
    return;
  }
  log(kReadErrorMessage);
  try {
    sink_.folderNotEntered(parent, name);
  } catch (const std::exception& e) {
    refused(parent, e);
  }
}

// The sink refused an entry of folder, the innermost one: its listing ends
// now, as a read error of it would end it.
void SinkGuard::refused(Folder folder, const std::exception& why) {
  log(kReadErrorMessage);
  // The walk's own end of this folder comes later and is dropped by the cut, so the sink hears it
  // once.
  sink_.error(folder, ScanError::listing, {});
  sink_.folderLeft(folder);
  if (depth_ == 1) {
    topBroken_ = true;
    stopAtTheTop(why, true);
  }
  cutDepth_ = depth_;
}

void SinkGuard::stopAtTheTop(const std::exception& why, bool listingBroken) {
  topRefused_ = true;
  if (dynamic_cast<const std::bad_alloc*>(&why))
    refusal_ = {ENOMEM, listingBroken, "out of memory"};
  else
    refusal_ = {0, listingBroken, why.what()};
  throw ScanStopped{};
}

}  // namespace arbolux
