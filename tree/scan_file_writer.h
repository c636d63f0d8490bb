#pragma once
// Writes what a scan reports as a scan file in the JSON export format of the
// common terminal disk-usage tools (version 1.2):
//   [1,2,{"progname":"arbolux","progver":...,"timestamp":...},
//    [{root info}, entry, [{folder info}, entry, ...], ...]]
// one entry a line, in the order reported. An entry's info holds its name,
// asize and dsize (its length and disk space in bytes), ino, for a file with
// several hard links "hlnkc":true and "nlink", for a folder on another
// device than its parent (and for the top folder) "dev". An unreadable
// entry or folder has "read_error":true (a folder whose listing broke off
// after it was read keeps the entries read; one whose listing was cut
// later, by a failure to take it up again, is not marked), a folder on
// another file system "excluded":"otherfs". Names are written as their
// bytes, with quotes, backslashes and control characters escaped.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tree/scan_sink.h"

namespace arbolux {

class ScanFileWriter final : public ScanSink {
 public:
  // Writes to out, which must stay open; the top folder is recorded as
  // topPrefix followed by its name (see topPrefixOf), lexically normalised
  // (a scan of "." or "d/.." records the folder's own path).
  ScanFileWriter(std::ostream& out, std::string_view version, int64_t timestamp,
                 std::string topPrefix = {});
  ScanFileWriter(const ScanFileWriter&) = delete;
  ScanFileWriter& operator=(const ScanFileWriter&) = delete;

  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;

  // Ends the file and flushes it; true when everything reached out.
  bool finish();

  // What a scan of path records its top folder's name after: the absolute
  // path of the folder path lies in, with a slash ("" for the root).
  static std::string topPrefixOf(const std::string& path);

 private:
  void entryStart(bool folder, std::string_view name);
  void sizes(const EntryStat& stat);
  void number(const char* key, uint64_t value);
  void string(std::string_view text);
  void flushIfFull();

  std::ostream& out_;
  std::string topPrefix_;
  std::string buffer_;
  std::vector<uint64_t> devices_;  // of the folders entered and not left
};

}  // namespace arbolux
