#pragma once
// A scan whose walk runs on a thread of its own, ahead of the sink: the sink
// is called on the calling thread with the same calls in the same order, the
// same read errors logged between them, and the same result, as a walk in
// step with the sink gives on a file system that does not change meanwhile.
#include "tree/scanner.h"

namespace arbolux {

// Walks the folder open as fd (taken) whose sink folder, top, exists already.
// Falls back to the walk in step when no thread can be started.
bool scanPipelined(ScanSink& sink, ScanSink::Folder top, int fd);

}  // namespace arbolux
