/*
 * Loads a whole file into a string under a size cap and turns each failure into a short reason.
 * The checks run on the opened descriptor, not on the path, so the file tested is the file read.
 * The size is tested twice, by fstat before memory is reserved and by the bytes really read, since
 * the file may grow in between.
 */
#include "base/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace arbolux {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Reads at most limit + 1 bytes (one more tells a file that grew past the
// limit); false with errno set on a read error.
bool readUpTo(int fd, size_t limit, std::string* out) {
  char buffer[16384];
  // At exactly limit bytes the loop goes round once more, to tell the end of the file from a byte
  // too many.
  while (out->size() <= limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out->append(buffer, static_cast<size_t>(got));
  }
  return true;
}

}  // namespace

bool readAssetFile(const std::string& path, std::string* contents, std::string* reason,
                   size_t sizeLimit) {
  const auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return fail("file not found");
    return fail(std::string("cannot open: ") + std::strerror(errno));
  }
  struct stat st;
  if (fstat(file.fd, &st) != 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  const std::string tooLarge = "larger than " + std::to_string(sizeLimit) + " bytes";
  if (static_cast<uint64_t>(st.st_size) > sizeLimit) return fail(tooLarge);
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  if (!readUpTo(file.fd, sizeLimit, &text))
    return fail(std::string("read error: ") + std::strerror(errno));
  // The caller's string is assigned only past this test, so a failure leaves it untouched.
  if (text.size() > sizeLimit) return fail(tooLarge);
  *contents = std::move(text);
  return true;
}

}  // namespace arbolux
