/*
 * Forks a child that runs the body and writes its text into a pipe; the parent collects it up to
 * end of file, then reaps the child. An exception in the body comes back through the same pipe as
 * text.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace fixtures {

namespace {

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from what is done.
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void runChild(int out, const std::function<std::string()>& body, bool dropPrivileges) {
  int status = 0;
  // The user id goes last: without root, setgroups and setgid would be refused.
  if (dropPrivileges && geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
    writeAll(out, "child failed: cannot drop privileges");
    status = 1;
  } else {
    try {
      if (!writeAll(out, body())) status = 1;
    } catch (const std::exception& e) {
      writeAll(out, std::string("child failed: ") + e.what());
      status = 1;
    }
  }
  close(out);
  // Skips the exit handlers and static destructors inherited from the test process.
  _exit(status);
}

std::string runForked(const std::function<std::string()>& body, bool dropPrivileges) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "child failed: pipe";
  // Otherwise a flush in the child could print the parent's pending output again.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return "child failed: fork";
  if (pid == 0) {
    close(pipeFds[0]);
    runChild(pipeFds[1], body, dropPrivileges);
  }
  // With this end still open here, the read loop would never see end of file.
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  // Reads before waiting, as a child with more text than the pipe holds blocks until it is
  // drained.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child failed: killed; " + result;
  return result;
}

}  // namespace

std::string runUnprivileged(const std::function<std::string()>& body) {
  return runForked(body, true);
}

std::string runInChild(const std::function<std::string()>& body) { return runForked(body, false); }

}  // namespace fixtures
