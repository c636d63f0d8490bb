#pragma once
// A scan whose walk runs on a thread of its own, ahead of the sink: the walk
// writes records, the calling thread plays them into the sink. The sink gets
// the same calls in the same order, with the same messages logged between
// them, as from a walk in step with it on a file system that does not change
// meanwhile.
#include <string_view>

#include "tree/descriptor_budget.h"
#include "tree/scanner.h"
#include "tree/sink_guard.h"

namespace arbolux {

// Walks the folder open as fd (taken), named name, into guard; the walk's
// topFailure() in *walkFailure. Falls back to the walk in step when no
// thread can be started.
void scanPipelined(SinkGuard& guard, DescriptorBudget& budget, int fd, std::string_view name,
                   ScanFailure* walkFailure);

}  // namespace arbolux
