#pragma once
// Running out of memory ends a run with a message instead of a terminate.
#include <functional>
#include <string>

namespace arbolux {

// Runs body and returns its status. When it runs out of memory (std::bad_alloc,
// or a thread that could not be started), writes message (made beforehand,
// since nothing may be left to make it) and a line break to stderr and ends
// the process with status 1 at once: tearing down what filled the memory
// (the scene's removal lists) would need memory again.
int endOnOutOfMemory(const std::function<int()>& body, const std::string& message);

}  // namespace arbolux
