#pragma once
// How a run ends on SIGINT, SIGTERM or SIGHUP. A scripted run (--snapshot,
// --export, --export-scan, --frames) ends at once, even inside a scan or a
// long frame (but never in the middle of a file rewritten in place): the
// output files not yet complete are removed, so their targets stay as they
// were, and the status is 128 + the signal. A run in a window closes on the
// first signal as its "Exit..." button does and ends at once on a second.
// Runs that write a file also ignore SIGPIPE and SIGXFSZ: a closed pipe or a
// file size limit then fails the write, which says so.
namespace arbolux {

struct Options;

// Before the window library starts, which then leaves these handlers alone.
// A signal ignored when the program started stays ignored.
void installSignalHandlers(const Options& options);

}  // namespace arbolux
