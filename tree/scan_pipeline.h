#pragma once
// A scan whose walk runs on a thread of its own, ahead of the sink: the walk
// writes records, the calling thread plays them into the sink. The sink gets
// the same calls in the same order, with the same messages logged between
// them, as from a walk in step with it on a file system that does not change
// meanwhile. Anything else that reports a scan (a scan file read) can run
// ahead of the sink the same way.
#include <functional>
#include <string_view>

#include "tree/scan_walker.h"
#include "tree/sink_guard.h"

namespace arbolux {

// Walks the folder open as fd (taken), named name, into guard. Falls back to
// the walk in step when no thread can be started.
void scanPipelined(SinkGuard& guard, const ScanContext& context, int fd, std::string_view name);

// Reports a scan to the sink it is given.
using Producer = std::function<void(ScanSink&)>;
// Runs produce on a thread of its own and plays what it reports into guard
// on the calling thread; runs it into guard directly when no thread can be
// started. Exceptions of produce are thrown again once what it reported
// before has been played.
void runPipelined(SinkGuard& guard, const Producer& produce);

}  // namespace arbolux
