/*
 * Builds and deletes directory trees through raw POSIX calls, each failure becoming an exception
 * that carries the errno text. Folders are reached from an open descriptor of a neighbouring or
 * root folder, so deep nesting needs no long path. Deletion walks down and back up one tree with a
 * single position and a stack of names, while generation works through a queue, breadth-first, and
 * draws every choice from one seeded random stream. Adding, dropping or reordering a draw
 * therefore changes the tree a seed gives.
 */
#include "tests/support/fixtures.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

namespace fixtures {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// O_NOFOLLOW makes opening a symbolic link fail, which keeps removal from descending into a link's
// target.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Entry {
  std::string name;
  bool isDir;
};

// The entries of an open directory other than "." and "..".
std::vector<Entry> listEntries(int fd) {
  // closedir closes the descriptor it was given, so the listing takes a duplicate and the caller's
  // fd stays open.
  int copy = dup(fd);
  if (copy < 0) fail("dup");
  DIR* dir = fdopendir(copy);
  if (!dir) fail("fdopendir");
  // The duplicate shares its read position with fd, so a folder listed before would otherwise
  // continue from where that listing ended.
  rewinddir(dir);
  std::vector<Entry> entries;
  while (dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    struct stat st;
    // Without following links, a link to a folder counts as a non-folder and is unlinked itself.
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      closedir(dir);
      fail(std::string("fstatat ") + entry->d_name);
    }
    entries.push_back({entry->d_name, S_ISDIR(st.st_mode)});
  }
  closedir(dir);
  return entries;
}

// Deterministic random numbers (splitmix64), independent of the library.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits divided by 2^53 give a value from 0 up to but excluding 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // Box-Muller: two uniform draws make one normal value. Taking 1 - u1 keeps the logarithm's
  // argument above zero.
  double logNormal(double mu, double sigma) {
    double u1 = unit(), u2 = unit();
    double z = std::sqrt(-2.0 * std::log(1.0 - u1)) * std::cos(6.283185307179586 * u2);
    return std::exp(mu + sigma * z);
  }
};

std::string randomName(Random& random, const char* suffix) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789_-";
  int length = 3 + random.below(14);
  std::string name;
  for (int i = 0; i < length; ++i) name += letters[random.below(sizeof letters - 1)];
  return name + suffix;
}

}  // namespace

TempDir::TempDir(const std::string& prefix, const std::string& base) {
  std::string pattern = base + "/" + prefix + "-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) fail("mkdtemp");
  path_ = buffer.data();
  chmod(path_.c_str(), 0755);
}

TempDir::~TempDir() {
  // An exception leaving a destructor would end the program, so a failed removal just leaves the
  // folder behind.
  try {
    removeTree(path_);
  } catch (const std::exception&) {
  }
}

void makeFile(int dirFd, const std::string& name, int64_t bytes) {
  int fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create " + name);
  if (ftruncate(fd, bytes) != 0) {
    close(fd);
    fail("ftruncate " + name);
  }
  close(fd);
}

void makeFile(const std::string& path, int64_t bytes) { makeFile(AT_FDCWD, path, bytes); }

// The mode passes through the umask here, and the folder is opened afterwards, so a mode without
// read permission fails for an unprivileged user.
int makeDir(int dirFd, const std::string& name, unsigned mode) {
  if (mkdirat(dirFd, name.c_str(), mode) != 0) fail("mkdir " + name);
  int fd = openat(dirFd, name.c_str(), kDirFlags);
  if (fd < 0) fail("open " + name);
  return fd;
}

void makeDir(const std::string& path, unsigned mode) {
  if (mkdir(path.c_str(), mode) != 0) fail("mkdir " + path);
  chmod(path.c_str(), mode);  // past the umask
}

int openDir(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("open " + path);
  return fd;
}

// A depth of 0 puts the leaf straight into path.
void makeChain(const std::string& path, int depth, const std::string& name, int64_t leafBytes) {
  int fd = openDir(path);
  for (int i = 0; i < depth; ++i) {
    int child = makeDir(fd, name);
    close(fd);
    fd = child;
  }
  makeFile(fd, "leaf", leafBytes);
  close(fd);
}

void removeTree(const std::string& path) {
  int fd = open(path.c_str(), kDirFlags);
  if (fd < 0) {
    if (errno == ENOENT) return;
    if (errno == ENOTDIR || errno == ELOOP) {
      if (unlink(path.c_str()) != 0) fail("unlink " + path);
      return;
    }
    fail("open " + path);
  }
  fchmod(fd, 0700);
  std::vector<std::string> below;  // names from path down to the folder of fd
  for (;;) {
    const Entry* folder = nullptr;
    // Each return to a folder lists it afresh. For path holding f and a/b: f is unlinked, a and b
    // are entered, b is empty and removed from a, then a likewise from path.
    std::vector<Entry> entries = listEntries(fd);
    for (const Entry& entry : entries) {
      if (entry.isDir) {
        if (!folder) folder = &entry;
      } else if (unlinkat(fd, entry.name.c_str(), 0) != 0) {
        fail("unlink " + entry.name);
      }
    }
    if (folder) {
      // A folder of mode 0000 could not be opened by an unprivileged owner, so its permissions are
      // widened first.
      fchmodat(fd, folder->name.c_str(), 0700, 0);
      int child = openat(fd, folder->name.c_str(), kDirFlags);
      if (child < 0) fail("open " + folder->name);
      close(fd);
      fd = child;
      below.push_back(folder->name);
      continue;
    }
    if (below.empty()) break;
    int parent = openat(fd, "..", kDirFlags);
    if (parent < 0) fail("open ..");
    close(fd);
    fd = parent;
    // The name is relative to the parent, so this must follow the climb.
    if (unlinkat(fd, below.back().c_str(), AT_REMOVEDIR) != 0) fail("rmdir " + below.back());
    below.pop_back();
  }
  close(fd);
  if (rmdir(path.c_str()) != 0) fail("rmdir " + path);
}

GeneratedTree generateTree(const std::string& path, int64_t entries, uint64_t seed) {
  Random random{seed};
  GeneratedTree made;
  struct Pending {
    std::string relative;  // below path; short, since the tree is shallow
    int depth;
  };
  const int root = openDir(path);
  std::deque<Pending> queue{{".", 0}};
  int64_t count = 0;
  while (!queue.empty() && count < entries) {
    Pending folder = std::move(queue.front());
    queue.pop_front();
    int fd = openat(root, folder.relative.c_str(), kDirFlags);
    if (fd < 0) fail("open " + folder.relative);
    made.maxDepth = std::max(made.maxDepth, folder.depth);
    // The median draw is e^1.6, about 5 files; sizes below have a median of e^8.5, about 4900
    // bytes.
    int files = static_cast<int>(std::min(2000.0, random.logNormal(1.6, 1.1)));
    for (int i = 0; i < files && count < entries; ++i, ++count) {
      int64_t bytes = static_cast<int64_t>(std::min(6.0e10, random.logNormal(8.5, 2.6)));
      // The index after the suffix keeps names within a folder distinct even if the random parts
      // repeat.
      makeFile(fd, randomName(random, ".dat") + std::to_string(i), bytes);
      ++made.files;
      made.totalBytes += bytes;
    }
    // Broad near the top, about two sub-folders per folder below; a folder
    // that would leave nothing more to fill always gets some.
    int subfolders = folder.depth < 2 ? 4 + random.below(5)
                     : random.below(2) == 0 ? 0 : 1 + random.below(7);
    if (queue.empty() && subfolders < 2) subfolders = 2;
    for (int i = 0; i < subfolders && count < entries; ++i, ++count) {
      std::string name = randomName(random, "") + std::to_string(i);
      // Closed at once and reopened by relative path on its turn, so queued folders hold no
      // descriptors.
      close(makeDir(fd, name));
      queue.push_back({folder.relative + "/" + name, folder.depth + 1});
      ++made.folders;
    }
    close(fd);
  }
  close(root);
  return made;
}

void generateTreeIfMissing(const std::string& path, int64_t entries) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return;
  std::printf("generating %s with %lld entries\n", path.c_str(), static_cast<long long>(entries));
  if (mkdir(path.c_str(), 0755) != 0) fail("mkdir " + path);
  generateTree(path, entries);
}

}  // namespace fixtures
