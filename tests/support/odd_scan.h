#pragma once
// A small scan of odd entries that tests of the file tree and of what reads
// it make their trees from, and a name form that marks each name.
#include <cstdint>
#include <string>
#include <string_view>

#include "tree/scan_record.h"

namespace fixtures {

// A name form that shows where each name was put in: "<name>".
inline std::string bracketed(std::string_view name) {
  std::string out = "<";
  out += name;
  out += '>';
  return out;
}

// "Data": names that are no UTF-8, hold a tab or only a dot; files and
// folders of equal bytes; a folder not entered, one whose listing broke off,
// an unreadable file, a folder on another file system, an empty folder, an
// executable, a library, a hard-linked file under two names, and a folder
// three deep. Names of "jpg" in several cases, one inside a folder of it.
inline arbolux::ScanRecord oddScan() {
  using arbolux::EntryStat;
  // Disk space in whole blocks of 4096 bytes.
  const auto of = [](int64_t bytes, uint64_t ino = 0, uint32_t nlink = 1, bool exec = false) {
    return EntryStat{bytes, (bytes + 4095) / 4096 * 4096, 1, ino, nlink, false, exec};
  };
  arbolux::ScanRecord record;
  arbolux::ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "Data", of(4096));
  r.file(top, "a.jpg", of(3000));
  r.file(top, "B.JPG", of(3000));
  auto* raw = r.folderEntered(top, "jpg-raw", of(4096));
  r.file(raw, "x.png", of(2500000));
  auto* deep = r.folderEntered(raw, "deep", of(4096));
  r.file(deep, "y.tar.gz", of(3000));
  auto* deeper = r.folderEntered(deep, "Jpg.d", of(4096));
  r.file(deeper, "scan.JPEG", of(123456789));
  r.folderLeft(deeper);
  r.folderLeft(deep);
  r.folderLeft(raw);
  r.file(top, "caf\xE9.txt", of(3000));
  r.file(top, "tab\there", of(1));
  r.file(top, "\xFF\xFE", of(7));
  r.file(top, ".", of(0));
  r.file(top, "run", of(9000, 0, 1, true));
  r.file(top, "libz.so.1", of(4096));
  r.folderNotEntered(top, "locked");
  auto* broken = r.folderEntered(top, "broken", of(4096));
  r.file(broken, "part.jpg", of(3000));  // broken: as many bytes as twin
  r.error(broken, arbolux::ScanError::listing, "");
  r.folderLeft(broken);
  r.error(top, arbolux::ScanError::entry, "ghost");
  r.otherFileSystem(top, "mnt", of(4096, 2));
  r.folderLeft(r.folderEntered(top, "empty", of(4096)));
  auto* twin = r.folderEntered(top, "twin", of(4096));
  r.file(twin, "z.bin", of(3000, 50, 2));
  r.folderLeft(twin);
  r.file(top, "z again", of(3000, 50, 2));  // z.bin's second name
  r.folderLeft(top);
  return record;
}

}  // namespace fixtures
