#include "app/export_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/beam_tree_scene.h"
#include "app/command_line.h"
#include "tree/scan_file_writer.h"
#include "tree/scanner.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// Length of the valid UTF-8 sequence at s[i] (1 to 4), or 0 when the bytes
// there are not one: overlong forms, surrogates and values past U+10FFFF
// count as invalid.
size_t utf8SequenceLength(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

void appendHexEscape(std::string& out, unsigned char b) {
  static const char digits[] = "0123456789abcdef";
  out += "\\u00";
  out += digits[b >> 4];
  out += digits[b & 0xF];
}

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  ~JsonWriter() { flush(); }

  void raw(const char* text) { buffer_ += text; }
  void boolean(bool value) { buffer_ += value ? "true" : "false"; }
  void integer(int64_t value) { buffer_ += std::to_string(value); }

  // 9 significant digits give back the same float; non-finite values as null.
  void number(float value) {
    if (!std::isfinite(value)) {
      buffer_ += "null";
      return;
    }
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    buffer_.append(text, result.ptr);
  }

  void numbers(const float* values, size_t count) {
    buffer_ += '[';
    for (size_t i = 0; i < count; ++i) {
      if (i) buffer_ += ',';
      number(values[i]);
    }
    buffer_ += ']';
  }

  // Valid UTF-8 passes through; other bytes and control characters become \u00XX.
  void string(const std::string& s) {
    buffer_ += '"';
    for (size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      size_t length = utf8SequenceLength(s, i);
      if (b == '"' || b == '\\') {
        buffer_ += '\\';
        buffer_ += static_cast<char>(b);
      } else if (length == 0 || b < 0x20 || b == 0x7F) {
        appendHexEscape(buffer_, b);
      } else {
        buffer_.append(s, i, length);
        i += length;
        continue;
      }
      ++i;
    }
    buffer_ += '"';
    if (buffer_.size() > (1u << 16)) flush();
  }

  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  std::ostream& out_;
  std::string buffer_;
};

void writeRect(JsonWriter& w, const LayoutRect& r) {
  const float values[4] = {r.minX, r.maxX, r.minY, r.maxY};
  w.numbers(values, 4);
}

void writeVector3(JsonWriter& w, const Vector4& v) {
  const float values[3] = {v.x, v.y, v.z};
  w.numbers(values, 3);
}

// Everything of a node up to the opening of its children list.
void writeNodeHead(JsonWriter& w, const TreeNode& node) {
  w.raw("{\"name\":");
  w.string(node.name);
  w.raw(",\"isFile\":");
  w.boolean(node.isFile);
  w.raw(",\"size\":");
  w.integer(node.size);
  w.raw(",\"leafSize\":");
  w.integer(node.leafSize);
  w.raw(",\"fileCount\":");
  w.integer(node.fileCount);
  w.raw(",\"slotRect\":");
  writeRect(w, node.slotRect);
  w.raw(",\"beamRect\":");
  writeRect(w, node.beamRect);
  w.raw(",\"beamShift\":");
  w.number(node.beamShift);
  w.raw(",\"turnFlag\":");
  w.boolean(node.turnFlag);
  w.raw(",\"beamRadius\":");
  w.number(node.beamRadius);
  w.raw(",\"beamLength\":");
  w.number(node.beamLength);
  w.raw(",\"position\":");
  writeVector3(w, node.position);
  w.raw(",\"rotation\":");
  writeVector3(w, node.rotation);
  w.raw(",\"visible\":");
  w.boolean(node.visible);
  w.raw(",\"meshReady\":");
  w.boolean(node.meshReady);
  w.raw(",\"diffuse\":");
  const ColorValue& d = node.beamMaterial.diffuse;
  const float diffuse[4] = {d.r, d.g, d.b, d.a};
  w.numbers(diffuse, 4);
  w.raw(",\"localBoxMin\":");
  writeVector3(w, node.localBoxMin);
  w.raw(",\"localBoxMax\":");
  writeVector3(w, node.localBoxMax);
  w.raw(",\"children\":[");
}

}  // namespace

void writeTreeJson(std::ostream& out, const TreeNode& root) {
  JsonWriter w(out);
  w.raw("{\"format\":\"arbolux-tree\",\"version\":1,\"root\":");
  // Depth-first with an explicit stack of (node, next child).
  std::vector<std::pair<const TreeNode*, size_t>> stack{{&root, 0}};
  writeNodeHead(w, root);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == node->children.size()) {
      w.raw("]");
      if (node->unreadable) w.raw(",\"unreadable\":true");
      if (node->otherFileSystem) w.raw(",\"otherFileSystem\":true");
      w.raw("}");
      stack.pop_back();
      continue;
    }
    if (next > 0) w.raw(",");
    const TreeNode* child = childNode(*node, next++);
    writeNodeHead(w, *child);
    stack.push_back({child, 0});
  }
  w.raw("}\n");
}

int exportTree(const std::string& file, const std::string& dir, const ScanOptions& scan) {
  RevivavoDcene scene;
  scene.scanOptions = scan;
  if (!scene.scanAndBuild(dir)) {
    std::fputs(loadFailedText(), stderr);
    return 1;
  }
  if (file == "-") {
    writeTreeJson(std::cout, *scene.treeRoot);
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) writeTreeJson(out, *scene.treeRoot);
  out.close();
  if (!out) {
    std::fprintf(stderr, "Cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

// The writer takes a stream, so the file can later be written whole or not
// at all through another one.
int exportScan(const std::string& file, const std::string& dir, const ScanOptions& scan) {
  std::ofstream stream;
  if (file != "-") stream.open(file, std::ios::binary | std::ios::trunc);
  std::ostream& out = file == "-" ? std::cout : stream;
  bool written = false;
  if (out) {
    ScanFileWriter writer(out, versionText(), static_cast<int64_t>(std::time(nullptr)),
                          ScanFileWriter::topPrefixOf(dir));
    if (!scanDirectory(dir, writer, ScanMode::parallel, scan)) {
      if (file != "-") std::remove(file.c_str());
      std::fputs(loadFailedText(), stderr);
      return 1;
    }
    written = writer.finish();
  }
  if (file != "-") stream.close();
  if (!written || !out) {
    std::fprintf(stderr, "Cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

}  // namespace arbolux
