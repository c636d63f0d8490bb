// Writes a deterministic synthetic directory tree for the load benchmark:
//   gen_tree DIR ENTRIES [SEED]
// DIR must not exist. Files are sparse (ftruncate), so a million entries
// cost inodes, not disk space.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/fixtures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR ENTRIES [SEED]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int64_t entries = std::atoll(argv[2]);
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  try {
    fixtures::makeDir(dir);
    auto start = std::chrono::steady_clock::now();
    fixtures::GeneratedTree made = fixtures::generateTree(dir, entries, seed);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("generated %s: %lld folders, %lld files, depth %d, %.1f GB apparent, %.1f s\n",
                dir.c_str(), static_cast<long long>(made.folders),
                static_cast<long long>(made.files), made.maxDepth, made.totalBytes / 1e9, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_tree: %s\n", e.what());
    return 1;
  }
  return 0;
}
