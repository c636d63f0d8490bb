#pragma once
// A scan whose walk runs on a thread of its own, ahead of the sink: the walk
// writes records, the calling thread plays them into the sink. The sink gets
// the same calls in the same order, with the same messages logged between
// them, as from a walk in step with it on a file system that does not change
// meanwhile.
#include <string_view>

#include "tree/scan_walker.h"
#include "tree/sink_guard.h"

namespace arbolux {

// Walks the folder open as fd (taken), named name, into guard. Falls back to
// the walk in step when no thread can be started.
void scanPipelined(SinkGuard& guard, const ScanContext& context, int fd, std::string_view name);

}  // namespace arbolux
