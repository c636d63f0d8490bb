/*
 * Turns the calls of a scan into JSON text: the constructor opens the outer array, the calls
 * append entries to buffer_, and finish() closes the array. Calls of folderEntered and folderLeft
 * must pair up, since the brackets and the device stack follow them. An empty devices_ marks the
 * top folder. Text reaches the stream in blocks of 64 KiB or more, so the output is complete only
 * after finish().
 */
#include "tree/scan_file_writer.h"

#include <unistd.h>

#include <climits>

#include "tree/scanner.h"

namespace arbolux {

namespace {

constexpr size_t kFlushBytes = 1 << 16;

}  // namespace

ScanFileWriter::ScanFileWriter(std::ostream& out, std::string_view version, int64_t timestamp,
                               std::string topPrefix)
    : out_(out), topPrefix_(std::move(topPrefix)) {
  buffer_ += "[1,2,{\"progname\":\"arbolux\",\"progver\":";
  string(version);
  buffer_ += ",\"timestamp\":" + std::to_string(timestamp) + "}";
}

std::string ScanFileWriter::topPrefixOf(const std::string& path) {
  const size_t end = path.find_last_not_of('/');
  // "/" gives an empty prefix, while "" is taken as "." and gives the current directory with a
  // slash.
  if (end == std::string::npos) return path.empty() ? topPrefixOf(".") : std::string();
  // Searching back from end skips trailing slashes: "/a/b//" has end 3 and slash 2, which leaves
  // "/a/".
  const size_t slash = path.rfind('/', end);
  std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  if (!prefix.empty() && prefix[0] == '/') return prefix;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return prefix;
  std::string absolute = cwd;
  // The root directory already ends in a slash, which must not be doubled.
  if (absolute.back() != '/') absolute += '/';
  return absolute + prefix;
}

// Quotes, backslashes and control characters escaped; every other byte as it is.
void ScanFileWriter::string(std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  buffer_ += '"';
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      buffer_ += '\\';
      buffer_ += c;
    } else if (b < 0x20 || b == 0x7F) {
      buffer_ += "\\u00";
      buffer_ += digits[b >> 4];
      buffer_ += digits[b & 0xF];
    } else {
      buffer_ += c;
    }
  }
  buffer_ += '"';
}

void ScanFileWriter::number(const char* key, uint64_t value) {
  buffer_ += ",\"";
  buffer_ += key;
  buffer_ += "\":";
  buffer_ += std::to_string(value);
}

// ",\n" before every entry but the top folder, "[" before a folder, and the
// info object up to its name.
void ScanFileWriter::entryStart(bool folder, std::string_view name) {
  buffer_ += ",\n";
  if (folder) buffer_ += '[';
  buffer_ += "{\"name\":";
  // folderEntered pushes the device only after this call, so the stack is still empty for the top
  // folder.
  if (devices_.empty()) {
    string(lexicalPath(topPrefix_ + std::string(name)));
  } else {
    string(name);
  }
}

void ScanFileWriter::sizes(const EntryStat& stat) {
  // A negative size is written as 0; the cast alone would make it a huge number.
  number("asize", static_cast<uint64_t>(stat.bytes < 0 ? 0 : stat.bytes));
  number("dsize", static_cast<uint64_t>(stat.diskBytes < 0 ? 0 : stat.diskBytes));
}

void ScanFileWriter::flushIfFull() {
  if (buffer_.size() < kFlushBytes) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

ScanSink::Folder ScanFileWriter::folderEntered(Folder, std::string_view name,
                                               const EntryStat& stat) {
  const bool top = devices_.empty();
  entryStart(true, name);
  sizes(stat);
  // top is tested first because devices_ has no back() then.
  if (top || stat.dev != devices_.back()) number("dev", stat.dev);
  number("ino", stat.ino);
  if (stat.brokenListing) buffer_ += ",\"read_error\":true";
  buffer_ += '}';
  devices_.push_back(stat.dev);
  flushIfFull();
  return this;
}

void ScanFileWriter::file(Folder, std::string_view name, const EntryStat& stat) {
  entryStart(false, name);
  sizes(stat);
  number("ino", stat.ino);
  if (stat.nlink > 1) {
    buffer_ += ",\"hlnkc\":true";
    number("nlink", stat.nlink);
  }
  buffer_ += '}';
  flushIfFull();
}

void ScanFileWriter::folderLeft(Folder) {
  buffer_ += ']';
  devices_.pop_back();
}

void ScanFileWriter::error(Folder, ScanError what, std::string_view name) {
  if (what == ScanError::listing) return;  // marked when the folder was entered, if known then
  entryStart(false, name);
  buffer_ += ",\"read_error\":true}";
  flushIfFull();
}

void ScanFileWriter::folderNotEntered(Folder, std::string_view name) {
  entryStart(true, name);
  // The folder is closed at once and nothing is pushed to devices_, so no folderLeft may follow.
  buffer_ += ",\"read_error\":true}]";
  flushIfFull();
}

void ScanFileWriter::otherFileSystem(Folder, std::string_view name, const EntryStat& stat) {
  entryStart(true, name);
  sizes(stat);
  number("dev", stat.dev);
  number("ino", stat.ino);
  buffer_ += ",\"excluded\":\"otherfs\"}]";
  flushIfFull();
}

bool ScanFileWriter::finish() {
  buffer_ += "]\n";
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  out_.flush();
  // A stream's error state persists, so a failed earlier write shows here too.
  return static_cast<bool>(out_);
}

}  // namespace arbolux
