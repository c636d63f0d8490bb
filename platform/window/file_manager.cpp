/*
 * Starts the desktop's opener on a folder as a child process and reports how the start went. The
 * PATH search comes first, so a missing opener gets its own outcome; then the signal attributes
 * are prepared, the child is spawned, and a detached thread waits for it. The outcome covers the
 * start alone, because the child's exit status is dropped.
 */
#include "platform/window/file_manager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace arbolux {

namespace {

const char* const kOpener = "xdg-open";

// The child starts with no signal blocked and every signal's default.
bool prepareAttributes(posix_spawnattr_t* attributes) {
  if (posix_spawnattr_init(attributes) != 0) return false;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(attributes, &none);
  posix_spawnattr_setsigdefault(attributes, &all);
  // Without these two flags the spawn ignores both signal sets stored above.
  posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return true;
}

}  // namespace

bool fileManagerOpenerFound() {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty entry means the current folder: "/a::/b" is searched as /a, ., /b.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + kOpener;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

OpenOutcome openInFileManager(const std::string& folder, std::string* why) {
  if (!fileManagerOpenerFound()) return OpenOutcome::noOpener;
  posix_spawnattr_t attributes;
  if (!prepareAttributes(&attributes)) {
    if (why) *why = std::strerror(errno);
    return OpenOutcome::failed;
  }
  // argv needs writable char pointers, hence local copies that live until the spawn has returned.
  std::string opener = kOpener, argument = folder;
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t child = -1;
  const int error = posix_spawnp(&child, kOpener, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    if (why) *why = std::strerror(error);
    // The opener can vanish between the PATH search and the spawn; that also counts as noOpener.
    return error == ENOENT ? OpenOutcome::noOpener : OpenOutcome::failed;
  }
  // Reaped when it ends, whenever that is.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return OpenOutcome::opened;
}

}  // namespace arbolux
