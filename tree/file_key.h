#pragma once
// A file's identity on the system, for counting a hard-linked file's space
// once: the same (dev, ino) under each of its names.
#include <cstdint>
#include <functional>

namespace arbolux {

struct FileKey {
  uint64_t dev, ino;
  bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
  size_t operator()(const FileKey& key) const {
    return std::hash<uint64_t>()(key.ino * 0x9E3779B97F4A7C15ull ^ key.dev);
  }
};

}  // namespace arbolux
