#pragma once
// Runs a piece of a test in a child process, as an unprivileged user or not. Permission bits do not stop
// root, so checks of unreadable folders run in a forked child that drops to
// nobody (uid and gid 65534) when the test runs as root.
#include <functional>
#include <string>

namespace fixtures {

// Runs body in a child process and returns what it returned, or a text
// starting with "child failed" when the child could not run it.
std::string runUnprivileged(const std::function<std::string()>& body);
// The same without dropping privileges: for changes a test must not make to
// its own process (limits, descriptors).
std::string runInChild(const std::function<std::string()>& body);

}  // namespace fixtures
