#include "tree/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "tree/descriptor_budget.h"
#include "tree/scan_pipeline.h"
#include "tree/scan_walker.h"
#include "tree/sink_guard.h"

namespace arbolux {

const char* const kReadErrorMessage = "An Error occured while reading this directory!";

namespace {

bool failed(ScanFailure* failure, const ScanFailure& why) {
  if (failure) *failure = why;
  return false;
}

}  // namespace

bool scanDirectory(const std::string& path, ScanSink& sink, ScanMode mode, ScanFailure* failure) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return failed(failure, {errno, false});
  const std::string name = leafName(path);
  SinkGuard guard(sink);
  // The chosen path itself may be a link; everything below it is not followed.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    guard.folderNotEntered(nullptr, name);
    return failed(failure, {error, false});
  }
  DescriptorBudget budget(DescriptorBudget::slotsFromLimit());
  ScanFailure walkFailure;
  try {
    if (mode == ScanMode::pipelined) {
      scanPipelined(guard, budget, fd, name, &walkFailure);
    } else {
      ScanWalker walker(guard, budget);
      walker.walk(fd, name);
      walkFailure = walker.topFailure();
    }
  } catch (const ScanStopped&) {
  }
  if (guard.succeeded()) return true;
  return failed(failure, guard.topRefused() ? guard.refusal() : walkFailure);
}

std::string leafName(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? std::string() : std::string("/");
  size_t start = path.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return path.substr(start, end + 1 - start);
}

}  // namespace arbolux
