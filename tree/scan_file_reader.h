#pragma once
// Reads a scan file in the JSON export format of the common terminal
// disk-usage tools ([1, minor, {metadata}, [{root info}, entries...]], a
// folder being an array whose first element is its own info object, as
// they write it and as tree/scan_file_writer.h does) and reports it to a
// sink as a scan of the folder it describes would:
// - entries in file order, as a listing's order; the top folder named by
//   the last component of the path it records (lexically normalised);
// - a file's length from "asize" (missing: 0), its disk space from "dsize",
//   its identity from "ino" and the "dev" of the nearest folder that has
//   one, its links from "nlink" ("hlnkc" without "nlink": 2); a folder's own
//   sizes are not used;
// - "read_error" makes a file an unreadable entry, a folder an unreadable
//   one (with the entries that follow it, if any); "excluded" leaves an
//   entry out, except for "otherfs" (also "othfs", "kernfs"), which makes it
//   an empty folder on another file system;
// - names are the bytes the file holds (escapes decoded), not checked to be
//   UTF-8; the options' exclusion patterns apply to them.
// The file is read as a stream (RapidJSON's SAX reader, iteratively, so
// depth costs no stack). Malformed input stops the reading with a message
// that gives the byte offset; a file that cannot be read stops it with the
// system's error.
#include <string>

#include "tree/scan_options.h"
#include "tree/scan_sink.h"

namespace arbolux {

// What a path is, to be read as a scan file: a regular file whose first
// byte after any white space (however much) is '['; a regular file that
// cannot be opened or read, so that it is not known; anything else.
enum class ScanFileKind { scanFile, unreadable, other };
struct ScanFileProbe {
  ScanFileKind kind = ScanFileKind::other;
  int error = 0;  // unreadable: the errno of the open or read that failed
};
ScanFileProbe probeScanFile(const std::string& path);

// Whether path is a scan file (its probe's kind is scanFile).
bool isScanFile(const std::string& path);

// Why a scan file was not read to its end.
struct ScanFileProblem {
  int error = 0;      // the errno of the open or read that failed; 0: none did
  std::string what;   // what is malformed (the parser's text or our own), "" if nothing
  size_t offset = 0;  // the byte at which what is malformed was found
};

// Reads the scan file at path into sink (events as a walk delivers them:
// a SinkGuard's business is the caller's). True when the whole file was read
// and described a folder; otherwise *problem says why, unless the file's top
// folder itself is marked unreadable. Exceptions of the sink pass through.
// Below the top folder, a name that no file system allows (empty, ".",
// "..", holding a slash or a NUL byte) makes the file malformed; the top
// folder's name is a path.
bool readScanFile(const std::string& path, ScanSink& sink, const ScanOptions& options,
                  ScanFileProblem* problem);

}  // namespace arbolux
