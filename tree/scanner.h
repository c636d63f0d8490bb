#pragma once
// The directory scanner: walks a folder and everything below it and reports
// each folder and file to a ScanSink, in listing order, folders before their
// contents.
//
// Error semantics (per folder): an entry that cannot be examined, or a
// sub-folder whose listing cannot be opened or read to its end, logs
// "An Error occured while reading this directory!" and stops the listing of
// the folder that holds it; that folder's own result is then false, which
// its parent ignores. A failure to open or read the listing of the top
// folder itself, or the top folder missing, fails the whole scan.
//
// Symbolic links are never followed: a link (to anything) is reported as a
// file of the link's own length. Folders are opened relative to their
// parent's descriptor, so depth is bounded neither by the stack nor by
// PATH_MAX, and only a bounded number of descriptors stays open.
#include <cstdint>
#include <string>
#include <string_view>

namespace arbolux {

class ScanSink {
 public:
  // A folder as the sink knows it; nullptr stands for the top folder's parent.
  using Folder = void*;

  virtual ~ScanSink() = default;
  // Called before the folder's contents are visited. May throw a standard
  // exception (memory), which counts as an error of the parent's listing.
  virtual Folder createFolder(Folder parent, std::string_view name) = 0;
  // bytes: the entry's length (for a link, the link's own length).
  virtual void createFile(Folder parent, std::string_view name, int64_t bytes) = 0;
  // The folder's listing has ended, completely or cut short by an error.
  virtual void folderDone(Folder) {}
};

// How the walk and the sink's calls are interleaved. Over a file system that
// does not change during the scan both give the sink the same calls in the
// same order, the same messages logged between them and the same result.
enum class ScanMode {
  // The walk runs on a thread of its own, ahead of the sink, which is called
  // on the calling thread (and must not change the scanned folders).
  pipelined,
  // Every entry is read just before the sink's call for it.
  inStep,
};

// Scans the folder at path (the path itself may be or pass through links).
// Returns true when the top folder and every entry its listing delivered
// were read without error.
bool scanDirectory(const std::string& path, ScanSink& sink,
                   ScanMode mode = ScanMode::pipelined);

// The last component of a path, trailing slashes ignored; "/" for the root.
std::string leafName(const std::string& path);

extern const char* const kReadErrorMessage;

}  // namespace arbolux
