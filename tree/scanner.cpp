#include "tree/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/escape.h"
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

bool failed(ScanFailure* failure, const ScanFailure& why) {
  if (failure) *failure = why;
  return false;
}

// What is wrong with a scan file is logged and told on standard error as
// well (the log is usually discarded), its controls escaped: the path and
// the parser's text may hold any byte.
void tell(const std::string& message) {
  const std::string shown = escapeControls(message);
  log(shown);
  std::fprintf(stderr, "%s\n", shown.c_str());
}

// A scan file read as if its folder were scanned, on a thread of its own
// ahead of the sink.
bool readScan(const std::string& path, ScanSink& sink, const ScanOptions& options,
              ScanFailure* failure) {
  SinkGuard guard(sink);
  ScanFileProblem problem;
  bool read = true, outOfMemory = false;
  try {
    runPipelined(guard, [&](ScanSink& into) { read = readScanFile(path, into, options, &problem); });
  } catch (const ScanStopped&) {
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (!outOfMemory && read && guard.succeeded()) return true;
  ScanFailure why;
  if (outOfMemory) {
    why = {ENOMEM, false, "out of memory"};
  } else if (guard.topRefused()) {
    why = guard.refusal();
  } else if (problem.error != 0) {
    why.error = problem.error;
    tell("The scan file " + path + " cannot be read: " + std::strerror(problem.error));
  } else if (!problem.what.empty()) {
    const std::string where = problem.what + " at byte " + std::to_string(problem.offset);
    why.reason = "malformed scan file: " + where;
    tell("The scan file " + path + " is malformed: " + where);
  } else {  // read to its end, and its top folder is marked unreadable
    why = {0, guard.topListingBroken(), "the scan file records the folder as unreadable"};
  }
  why.scanFile = true;
  return failed(failure, why);
}

bool scan(const std::string& path, ScanSink& sink, ScanMode mode, size_t threads,
          const ScanOptions& options, ScanFailure* failure) {
  const ScanFileProbe probe = probeScanFile(path);
  if (probe.kind == ScanFileKind::scanFile) return readScan(path, sink, options, failure);
  // A file that cannot be read may be a scan file: what stops it is the reason.
  if (probe.kind == ScanFileKind::unreadable) return failed(failure, {probe.error, false, {}, true});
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

std::string lexicalPath(const std::string& path) {
  if (path.empty()) return {};
  const bool absolute = path[0] == '/';
  std::vector<std::string_view> parts;
  const std::string_view text(path);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (!parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (!absolute) {
      parts.push_back(part);
    }
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace arbolux
