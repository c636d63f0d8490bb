// Writes a scan file (the JSON of ncdu -o) of a made-up tree of a realistic
// shape, for loads of trees far larger than a disk here holds:
//   gen_scan_file FILE ENTRIES [SEED]
// Folders hold 1 to 200 files (most of them few), and up to 8 sub-folders,
// at most 15 levels deep; names are 5 to 30 bytes, sizes spread from bytes
// to gigabytes. The same ENTRIES and SEED give the same file, byte for byte.
// ENTRIES counts files and folders, the top folder included.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxDepth = 15;
constexpr int kMaxFiles = 200;
constexpr int kMaxFolders = 8;

class Generator {
 public:
  Generator(std::FILE* out, uint64_t seed) : out_(out), random_(seed) {}

  // The whole file, with total entries.
  bool write(int64_t total) {
    text_ = "[1,2,{\"progname\":\"gen_scan_file\",\"progver\":\"1\",\"timestamp\":0},\n";
    text_ += "[{\"name\":\"/bench/scan\"}";
    int64_t left = total - 1;
    // Top-level folders take the entries in pieces until none are left.
    while (left > 0) {
      const int64_t piece = std::min<int64_t>(left, 1 + below(2 * left / 3 + 1));
      left -= folder(1, piece);
    }
    text_ += "]]\n";
    flush(true);
    return std::ferror(out_) == 0;
  }

 private:
  int64_t below(int64_t bound) {  // in [0, bound)
    return static_cast<int64_t>(random_() % static_cast<uint64_t>(bound));
  }

  // Most folders hold a few files, some many: a log-uniform count.
  int64_t fileCount() {
    std::uniform_real_distribution<double> exponent(0, std::log(kMaxFiles));
    const double value = std::exp(exponent(random_));
    return std::clamp<int64_t>(static_cast<int64_t>(value), 1, kMaxFiles);
  }

  void name(const char* suffix) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789_-";
    const int64_t length = 5 + below(26 - static_cast<int64_t>(std::string_view(suffix).size()));
    text_ += "{\"name\":\"";
    for (int64_t i = 0; i < length; ++i) text_ += letters[below(sizeof letters - 1)];
    text_ += suffix;
    text_ += '"';
  }

  void file() {
    text_ += ",\n";
    name(".dat");
    // From a byte to about 8 GiB, most of them small.
    const int64_t bytes = static_cast<int64_t>(
        std::exp(std::uniform_real_distribution<double>(0, std::log(8.0e9))(random_)));
    const int64_t blocks = (bytes + 4095) / 4096 * 4096;
    text_ += ",\"asize\":" + std::to_string(bytes) + ",\"dsize\":" + std::to_string(blocks) + "}";
    flush(false);
  }

  // A folder of at most budget entries (itself included); the entries it used.
  int64_t folder(int depth, int64_t budget) {
    text_ += ",\n[";
    name("");
    text_ += ",\"asize\":4096,\"dsize\":4096}";
    int64_t used = 1;
    const int64_t files = std::min(budget - used, fileCount());
    for (int64_t i = 0; i < files; ++i) file();
    used += files;
    int64_t rest = budget - used;
    if (depth < kMaxDepth && rest > 0) {
      const int64_t count = std::min<int64_t>(rest, 1 + below(kMaxFolders));
      std::vector<double> weights(static_cast<size_t>(count));
      double sum = 0;
      std::uniform_real_distribution<double> weight(0.2, 1.2);
      for (double& w : weights) sum += (w = weight(random_));
      for (int64_t i = 0; i < count && rest > 0; ++i) {
        const int64_t share =
            i + 1 == count ? rest
                           : std::max<int64_t>(1, static_cast<int64_t>(rest * weights[i] / sum));
        const int64_t took = folder(depth + 1, std::min(share, rest));
        used += took;
        rest -= took;
        sum -= weights[i];
      }
    }
    text_ += ']';
    return used;
  }

  void flush(bool always) {
    if (!always && text_.size() < (1u << 20)) return;
    std::fwrite(text_.data(), 1, text_.size(), out_);
    text_.clear();
  }

  std::FILE* out_;
  std::mt19937_64 random_;
  std::string text_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s FILE ENTRIES [SEED]\n", argv[0]);
    return 2;
  }
  const int64_t entries = std::atoll(argv[2]);
  if (entries < 1) {
    std::fprintf(stderr, "gen_scan_file: ENTRIES must be at least 1\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  Generator generator(out, argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1);
  const bool written = generator.write(entries);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "gen_scan_file: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
