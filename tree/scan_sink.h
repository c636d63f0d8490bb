#pragma once
// What a scan reports, one call per event, to whoever builds something from
// it: the directory walks (in step, pipelined or in parallel), a recorded
// scan played back (tree/scan_record.h), a scan file read back
// (tree/scan_file_reader.h), and anything else that can describe a tree in
// walk order.
//
// Order: a folder's contents are reported between its folderEntered and its
// folderLeft, in listing order, and every call names the innermost folder
// entered and not yet left; the first call names no folder (nullptr) and is
// folderEntered or folderNotEntered for the top folder.
//
// Refusing: file, folderEntered, folderNotEntered, otherFileSystem and an
// entry error may throw a standard exception (memory running out). The scan
// then ends the listing the entry was in as a read error of that listing
// does: error (listing) and folderLeft for that folder at once, nothing more
// of it afterwards. Exceptions thrown by folderLeft or by a listing error are
// not refusals; they leave the scan.
//
// Stopping: a sink that wants nothing more (a cancelled load) says so by
// stopped(), which walks on other threads than the caller's ask every few
// hundred entries; they stop then, and the scan fails (scanner.h) as soon as
// the calling thread sees it. A walk in step with the sink does not ask: the
// sink refuses its next call itself, with an exception of its own.
#include <cstdint>
#include <string_view>

namespace arbolux {

// What a scan knows of one entry besides its name.
struct EntryStat {
  int64_t bytes = 0;      // length (a link's own length)
  int64_t diskBytes = 0;  // space allocated for it (blocks of 512 bytes)
  // Its identity, and how many names it has: a file with several hard links
  // is the same (dev, ino) under each of them.
  uint64_t dev = 0;
  uint64_t ino = 0;
  uint32_t nlink = 1;
  // Folder: its listing is known to have broken off when it was read (a
  // listing error will end it); for writers that must say so up front.
  bool brokenListing = false;
  // A regular file with an execute bit set (for the colours by type; scan
  // files neither write nor read it).
  bool executable = false;
};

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
  // A folder whose listing follows; stat: the folder's own.
  virtual Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) = 0;
  // Any entry that is not a folder.
  virtual void file(Folder parent, std::string_view name, const EntryStat& stat) = 0;
  // The folder's listing has ended.
  virtual void folderLeft(Folder folder) = 0;
  // Reading failed inside folder; name: the entry, for ScanError::entry.
  virtual void error(Folder folder, ScanError what, std::string_view name) = 0;
  // A folder whose listing could not be opened: kept as an unreadable
  // folder with nothing in it.
  virtual void folderNotEntered(Folder parent, std::string_view name) = 0;
  // A folder on another file system, not entered (the scan was told to stay
  // on one): kept as an empty folder marked as such.
  virtual void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) = 0;
  // True once the sink wants nothing more; it stays true. Called from any thread.
  virtual bool stopped() const { return false; }
};

}  // namespace arbolux
