#include "tree/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "base/log.h"
#include "tree/descriptor_budget.h"
#include "tree/scan_file_reader.h"
#include "tree/scan_parallel.h"
#include "tree/scan_pipeline.h"
#include "tree/scan_queue.h"
#include "tree/scan_walker.h"
#include "tree/sink_guard.h"

namespace arbolux {

const char* const kReadErrorMessage = "An Error occured while reading this directory!";

namespace {

// A scan file read as if its folder were scanned, on a thread of its own
// ahead of the sink; a malformed one is logged and told on standard error as
// well (the log is usually discarded).
bool readScan(const std::string& path, ScanSink& sink, const ScanOptions& options) {
  SinkGuard guard(sink);
  std::string problem;
  bool read = true;
  try {
    runPipelined(guard, [&](ScanSink& into) { read = readScanFile(path, into, options, &problem); });
  } catch (const ScanStopped&) {
  }
  if (!read && !problem.empty()) {
    log(problem);
    std::fprintf(stderr, "%s\n", problem.c_str());
  }
  return read && guard.succeeded();
}

bool failed(ScanFailure* failure, const ScanFailure& why) {
  if (failure) *failure = why;
  return false;
}

bool scan(const std::string& path, ScanSink& sink, ScanMode mode, size_t threads,
          const ScanOptions& options, ScanFailure* failure) {
  if (isScanFile(path)) return readScan(path, sink, options) || failed(failure, {});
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
  const ScanContext context{options, budget, fstat(fd, &st) == 0 ? st.st_dev : 0};
  try {
    if (mode == ScanMode::parallel)
      scanParallel(guard, context, fd, name, threads);
    else if (mode == ScanMode::pipelined)
      scanPipelined(guard, context, fd, name);
    else
      ScanWalker(guard, context).walk(fd, name);
  } catch (const ScanStopped&) {
  } catch (const ScanCancelled&) {  // the walks found the sink stopped
    return failed(failure, {});
  }
  if (guard.succeeded()) return true;
  // The reason of a listing that broke off by itself is not carried up.
  return failed(failure, guard.topRefused() ? guard.refusal() : ScanFailure{0, guard.topListingBroken()});
}

}  // namespace

bool scanDirectory(const std::string& path, ScanSink& sink, ScanMode mode,
                   const ScanOptions& options, ScanFailure* failure) {
  return scan(path, sink, mode, 0, options, failure);
}

bool scanDirectoryParallel(const std::string& path, ScanSink& sink, size_t threads,
                           const ScanOptions& options, ScanFailure* failure) {
  return scan(path, sink, ScanMode::parallel, threads, options, failure);
}

std::string leafName(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? std::string() : std::string("/");
  size_t start = path.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return path.substr(start, end + 1 - start);
}

}  // namespace arbolux
