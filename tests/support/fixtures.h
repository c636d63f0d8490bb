#pragma once
// Directory fixtures for the tree tests and the benchmark generator. Every
// operation works relative to directory descriptors (mkdirat, openat,
// unlinkat), so trees deeper than PATH_MAX can be made and removed.
#include <cstdint>
#include <string>

namespace fixtures {

// A fresh directory under base (mode 0755, so an unprivileged user can list
// it), removed with everything below it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "arbolux-tree", const std::string& base = "/tmp");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Creates (or truncates) a file of the given length, sparse: it costs an
// inode, not disk blocks. Throws std::runtime_error on failure.
void makeFile(int dirFd, const std::string& name, int64_t bytes);
void makeFile(const std::string& path, int64_t bytes);
// Creates a sub-folder and returns an open descriptor of it.
int makeDir(int dirFd, const std::string& name, unsigned mode = 0755);
void makeDir(const std::string& path, unsigned mode = 0755);
int openDir(const std::string& path);

// depth nested folders named name below path; the innermost holds a file
// "leaf" of leafBytes. Keeps at most two descriptors open.
void makeChain(const std::string& path, int depth, const std::string& name = "d",
               int64_t leafBytes = 2048);

// Removes path and everything below it without recursion and without long
// paths (descends by name, climbs back through ".."). Missing path: no-op.
void removeTree(const std::string& path);

// A deterministic synthetic tree of about `entries` files and folders below
// path: breadth-first, a few sub-folders per folder (more near the top),
// log-normally many files per folder with log-normal sparse sizes, names of
// varied length. The same seed always gives the same tree.
struct GeneratedTree {
  int64_t folders = 0;
  int64_t files = 0;
  int maxDepth = 0;
  int64_t totalBytes = 0;
};
GeneratedTree generateTree(const std::string& path, int64_t entries, uint64_t seed = 1);
// For the benchmarks: generates the tree at path unless something is there
// already, and says so on stdout.
void generateTreeIfMissing(const std::string& path, int64_t entries);

}  // namespace fixtures
