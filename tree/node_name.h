#pragma once
// A node's name: the bytes of one path component, as the system gave them.
// A loaded tree keeps its names together in its store's arena, so a node
// holds one pointer and no heap block of its own for it; a name set outside
// a store (assign) is a heap copy of its own. Either way the bytes are kept
// with their length in front (4 bytes, whose top bit tells a heap copy) and
// a NUL after them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace arbolux {

class NameArena {
 public:
  // The bytes kept, with their length in front; returns where they start.
  const char* keep(std::string_view bytes);

 private:
  static constexpr size_t kChunkBytes = size_t{1} << 16;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;  // the free bytes of the last chunk
  size_t room_ = 0;
};

class NodeName {
 public:
  NodeName() = default;
  ~NodeName() { release(); }
  NodeName(const NodeName&) = delete;
  NodeName& operator=(const NodeName&) = delete;
  NodeName& operator=(std::string_view bytes) {
    assign(bytes);
    return *this;
  }

  // A heap copy of bytes.
  void assign(std::string_view bytes);
  // bytes kept in arena, which must live as long as this name.
  void assignIn(NameArena& arena, std::string_view bytes);

  std::string_view view() const { return {chars_, size()}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char* data() const { return chars_; }
  const char* c_str() const { return chars_; }  // NUL-terminated
  size_t size() const { return header() & ~kHeapCopy; }
  bool empty() const { return size() == 0; }

  friend bool operator==(const NodeName& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const NodeName& name) {
    return out << name.view();
  }

 private:
  static constexpr uint32_t kHeapCopy = 0x80000000u;
  static const char kEmpty[5];

  uint32_t header() const {
    uint32_t value;
    std::memcpy(&value, chars_ - 4, 4);
    return value;
  }
  void release();

  const char* chars_ = kEmpty + 4;
};

}  // namespace arbolux
