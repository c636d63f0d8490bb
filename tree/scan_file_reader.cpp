#include "tree/scan_file_reader.h"

#include <fcntl.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "tree/scan_file_handler.h"

namespace arbolux {

namespace {

constexpr size_t kReadBytes = 1 << 16;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

ScanFileProbe probeScanFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {ScanFileKind::unreadable, errno};
  ScanFileProbe probe;
  char head[4096];
  for (;;) {
    const ssize_t got = read(fd, head, sizeof head);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) probe = {ScanFileKind::unreadable, errno};
    if (got <= 0) break;  // white space only, or nothing: not a scan file
    const char* c = head;
    const char* const end = head + got;
    while (c < end && (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r')) ++c;
    if (c == end) continue;
    probe.kind = *c == '[' ? ScanFileKind::scanFile : ScanFileKind::other;
    break;
  }
  close(fd);
  return probe;
}

bool isScanFile(const std::string& path) {
  return probeScanFile(path).kind == ScanFileKind::scanFile;
}

bool readScanFile(const std::string& path, ScanSink& sink, const ScanOptions& options,
                  ScanFileProblem* problem) {
  *problem = {};
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    problem->error = errno;
    return false;
  }
  auto buffer = std::make_unique<char[]>(kReadBytes);
  errno = 0;  // the stream reads from here on, and takes a failed read for the end
  rapidjson::FileReadStream stream(file.get(), buffer.get(), kReadBytes);
  ScanFileHandler handler(sink, options);
  rapidjson::Reader reader;
  const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
  const int readError = errno;
  if (handler.thrown()) std::rethrow_exception(handler.thrown());
  if (result && handler.complete()) return true;
  // The stream takes a failed read for the end of the file: what the parser
  // makes of that end is not the reason.
  if (std::ferror(file.get())) {
    problem->error = readError != 0 ? readError : EIO;
    return false;
  }
  problem->what = !handler.problem().empty() ? handler.problem() : GetParseError_En(result.Code());
  problem->offset = result.Offset();
  return false;
}

}  // namespace arbolux
