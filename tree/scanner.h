#pragma once
// The directory scanner: walks a folder and everything below it and reports
// it to a ScanSink (tree/scan_sink.h), in listing order, folders before their
// contents.
//
// Nothing readable is dropped. A sub-folder that cannot be opened is reported
// as not entered; a listing that breaks off part-way (or cannot be taken up
// again after its descriptor was closed) ends with a listing error; an entry
// whose status cannot be read is reported as an entry error. In each case the
// scan goes on with the next entry of the folder above, and
// "An Error occured while reading this directory!" is logged, on the calling
// thread, just before the event reaches the sink. So is a refused entry,
// which ends its listing (see ScanSink). The top folder failing is different:
// missing (nothing is reported), impossible to open (reported as not entered,
// nothing logged) or with its own listing broken off, the whole scan fails.
// A sub-folder that vanishes between its listing and its opening is skipped
// quietly.
//
// Entries the options exclude are left out; with ScanOptions::oneFileSystem
// a folder on another device than the top folder is reported as such, not
// entered.
//
// Symbolic links are never followed: a link (to anything) is reported as a
// file of the link's own length. Folders are opened relative to their
// parent's descriptor, so depth is bounded neither by the stack nor by
// PATH_MAX; the descriptors kept open are bounded by a share of the process's
// limit, and a folder whose descriptor cannot be had for want of descriptors
// is reached again from above rather than given up.
#include <string>

#include "tree/scan_options.h"
#include "tree/scan_sink.h"

namespace arbolux {

// How the walk and the sink's calls are interleaved. Over a file system that
// does not change during the scan all give the sink the same calls in the
// same order, the same messages logged between them and the same result.
// The sink is always called on the calling thread; in the modes that walk on
// other threads it must not change the scanned folders.
enum class ScanMode {
  // Several threads walk, a folder at a time (tree/scan_parallel.h).
  parallel,
  // The walk runs on a thread of its own, ahead of the sink.
  pipelined,
  // Every entry is read just before the sink's call for it.
  inStep,
};

// Why the top folder failed.
struct ScanFailure {
  // The errno of the step that failed: the path's status or its opening
  // (ENOENT missing, ENOTDIR not a folder, EACCES no permission ...), ENOMEM
  // when memory ran out; 0 when not known (a listing that broke off).
  int error = 0;
  // The folder was opened, but its listing broke off.
  bool listingBroken = false;
  // What went wrong, where the error's own text does not say it: "out of
  // memory" (memory ran out in the program), "malformed scan file: ... at
  // byte N"; empty: the error's text is the reason.
  std::string reason = {};
  // The path is a file, read (or to be read) as a scan file.
  bool scanFile = false;
};

// Scans the folder at path (the path itself may be or pass through links),
// or reads the scan file at path (tree/scan_file_reader.h) as if the folder
// it describes were scanned (in any mode). True when the top folder was
// entered and its own listing read to its end (entries below it may still
// have been unreadable); a malformed scan file fails, and what is wrong
// with it is logged and written to standard error. A scan whose sink stopped
// (ScanSink::stopped) fails as well. On failure *failure, when given, says why.
bool scanDirectory(const std::string& path, ScanSink& sink, ScanMode mode = ScanMode::parallel,
                   const ScanOptions& options = {}, ScanFailure* failure = nullptr);
// The same in the parallel mode with this many walking threads (0: as many
// as suit the machine).
bool scanDirectoryParallel(const std::string& path, ScanSink& sink, size_t threads,
                           const ScanOptions& options = {}, ScanFailure* failure = nullptr);

// The last component of a path, trailing slashes ignored; "/" for the root.
std::string leafName(const std::string& path);
// The path lexically normalised: no "." components, ".." taking away the
// component before it (at the root, nothing), no repeated or trailing
// slashes; "." for a relative path that comes to nothing, "" for "".
std::string lexicalPath(const std::string& path);

extern const char* const kReadErrorMessage;

}  // namespace arbolux
