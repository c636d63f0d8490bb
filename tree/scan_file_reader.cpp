#include "tree/scan_file_reader.h"

#include <fcntl.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool isScanFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[256];
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  for (ssize_t i = 0; i < got; ++i) {
    const char c = head[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return c == '[';
  }
  return false;
}

bool readScanFile(const std::string& path, ScanSink& sink, const ScanOptions& options,
                  std::string* problem) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *problem = "Cannot open the scan file " + path;
    return false;
  }
  auto buffer = std::make_unique<char[]>(kReadBytes);
  rapidjson::FileReadStream stream(file.get(), buffer.get(), kReadBytes);
  ScanFileHandler handler(sink, options);
  rapidjson::Reader reader;
  const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
  if (handler.thrown()) std::rethrow_exception(handler.thrown());
  if (result && handler.complete()) return true;
  const std::string why = !handler.problem().empty() ? handler.problem()
                                                     : GetParseError_En(result.Code());
  *problem = "The scan file " + path + " is malformed: " + why + " at byte " +
             std::to_string(result.Offset());
  return false;
}

}  // namespace arbolux
