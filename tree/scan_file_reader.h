#pragma once
// Reads a scan file in the JSON export format of the common terminal
// disk-usage tools ([1, minor, {metadata}, [{root info}, entries...]], a
// folder being an array whose first element is its own info object, as
// they write it and as tree/scan_file_writer.h does) and reports it to a
// sink as a scan of the folder it describes would:
// - entries in file order, as a listing's order; the top folder named by
//   the last component of the path it records;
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
// that gives the byte offset.
#include <string>

#include "tree/scan_options.h"
#include "tree/scan_sink.h"

namespace arbolux {

// Whether path is a scan file: a regular file whose first byte after any
// white space is '['.
bool isScanFile(const std::string& path);

// Reads the scan file at path into sink (events as a walk delivers them:
// a SinkGuard's business is the caller's). True when the whole file was read
// and described a folder; otherwise *problem says why, unless the file's top
// folder itself is marked unreadable. Exceptions of the sink pass through.
bool readScanFile(const std::string& path, ScanSink& sink, const ScanOptions& options,
                  std::string* problem);

}  // namespace arbolux
