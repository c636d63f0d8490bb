#pragma once
// A scan whose walk is shared by several threads, a folder at a time: a walk
// hands the sub-folders it meets over to threads that are free (all but the
// last sub-folder of a listing, which it goes on into itself), and the
// calling thread plays what they record into the sink in the order of the
// walk in step. The sink gets the same calls in the same order, with the
// same messages logged between them, as from a walk in step with it on a
// file system that does not change meanwhile.
#include <cstddef>
#include <string_view>

#include "tree/scan_walker.h"
#include "tree/sink_guard.h"

namespace arbolux {

// Walks the folder open as fd (taken), named name, into guard, with up to
// threads walking threads (0: as many as the machine and the descriptor
// limit suit). Falls back to fewer threads, or to the walk in step, when
// threads cannot be started.
void scanParallel(SinkGuard& guard, const ScanContext& context, int fd, std::string_view name,
                  size_t threads = 0);

// Walking threads for a scan: one fewer than the cores the process may run
// on (the calling thread plays into the sink), at least one, and no more
// than the descriptor limit leaves room for.
size_t walkingThreads();

}  // namespace arbolux
