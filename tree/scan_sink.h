#pragma once
// What a scan reports, one call per event, to whoever builds something from
// it: the directory walks (in step or on a thread of their own), a recorded
// scan played back (tree/scan_record.h), and anything else that can describe
// a tree in walk order.
//
// Order: a folder's contents are reported between its folderEntered and its
// folderLeft, in listing order, and every call names the innermost folder
// entered and not yet left; the first call names no folder (nullptr) and is
// folderEntered or folderNotEntered for the top folder.
//
// Refusing: file, folderEntered, folderNotEntered and an entry error may
// throw a standard exception (memory running out). The scan then ends the
// listing the entry was in as a read error of that listing does: error
// (listing) and folderLeft for that folder at once, nothing more of it
// afterwards. Exceptions thrown by folderLeft or by a listing error are not
// refusals; they leave the scan.
#include <cstdint>
#include <string_view>

namespace arbolux {

enum class ScanError : uint8_t {
  // The status of one entry could not be read; it is kept as an unreadable
  // file of 0 bytes, and the listing goes on.
  entry,
  // The folder's listing broke off: what was reported of it is all there is.
  // folderLeft follows.
  listing,
};

class ScanSink {
 public:
  // A folder as the sink knows it; nullptr names the top folder's parent.
  using Folder = void*;

  virtual ~ScanSink() = default;
  // A folder whose listing follows.
  virtual Folder folderEntered(Folder parent, std::string_view name) = 0;
  // Any entry that is not a folder; bytes: its length (a link's own length).
  virtual void file(Folder parent, std::string_view name, int64_t bytes) = 0;
  // The folder's listing has ended.
  virtual void folderLeft(Folder folder) = 0;
  // Reading failed inside folder; name: the entry, for ScanError::entry.
  virtual void error(Folder folder, ScanError what, std::string_view name) = 0;
  // A folder whose listing could not be opened: kept as an unreadable
  // folder with nothing in it.
  virtual void folderNotEntered(Folder parent, std::string_view name) = 0;
};

}  // namespace arbolux
