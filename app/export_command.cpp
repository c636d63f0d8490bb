#include "app/export_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/beams_not_made.h"
#include "app/command_line.h"
#include "app/export_file.h"
#include "app/load_failure_box.h"
#include "app/out_of_memory.h"
#include "base/escape.h"
#include "base/utf8.h"
#include "beamtree/beam_looks.h"
#include "beamtree/beam_material.h"
#include "beamtree/shown_root.h"
#include "load/load_job.h"
#include "tree/scan_file_writer.h"
#include "tree/scanner.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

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
  void string(std::string_view s) {
    buffer_ += '"';
    for (size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      char32_t codePoint = 0;
      size_t length = decodeUtf8At(s, i, &codePoint);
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
  writeVector3(w, node.getPosition());
  w.raw(",\"rotation\":");
  writeVector3(w, node.getRotation());
  w.raw(",\"visible\":");
  w.boolean(node.isVisible());
  w.raw(",\"meshReady\":");
  w.boolean(node.isMeshReady());
  w.raw(",\"diffuse\":");
  // The colour drawn: the build's, or the one a look (the colours by type) gave.
  const ColorValue d =
      node.materialCount() == 0 ? beamMaterialOf(node).diffuse : node.material(0).diffuse;
  const float diffuse[4] = {d.r, d.g, d.b, d.a};
  w.numbers(diffuse, 4);
  w.raw(",\"localBoxMin\":");
  writeVector3(w, node.getLocalBoxMin());
  w.raw(",\"localBoxMax\":");
  writeVector3(w, node.getLocalBoxMax());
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
    if (next == node->getChildren().size()) {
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

int exportTree(const std::string& file, const std::string& dir, const ScanOptions& scan,
               const std::optional<std::string>& enter, bool colourByType) {
  // Never destroyed, but kept reachable: the process ends with the export,
  // and tearing the tree down would take time and, after a load that ran out
  // of memory, memory. (One export per process.)
  static LoadJob* kept = nullptr;
  kept = new LoadJob;
  LoadJob& job = *kept;
  static LoadedTree tree;
  const std::string outOfMemory = "arbolux: out of memory while loading " + escapeControls(dir);
  const bool loaded = endOnOutOfMemory(
      [&] {
        job.start(dir, scan);
        tree = job.takeTree();
        return job.poll().result == LoadResult::succeeded ? 1 : 0;
      },
      outOfMemory);
  if (!loaded) {
    std::fputs(loadFailureMessage(loadFailureOf(dir, job.scanFailure())).c_str(), stderr);
    return 1;
  }
  TreeNode* shown = enter ? findFolder(*tree.root, *enter) : tree.root;
  if (!shown) {
    std::fprintf(stderr, "arbolux: there is no folder %s in %s\n", escapeControls(*enter).c_str(),
                 escapeControls(dir).c_str());
    return 1;
  }
  BeamsNotMade notMade = job.beamsNotMade();
  if (shown != tree.root) {
    // The folder shown is built again: what it cannot make now is what counts
    // of it (the beams outside it are not exported), memory short before or now.
    BeamsNotMade again;
    endOnOutOfMemory(
        [&] {
          again = showAsRoot(*tree.root, *shown);
          return 0;
        },
        outOfMemory);
    again.outOfMemory += notMade.outOfMemory;
    notMade = again;
  }
  if (notMade.count() > 0) {  // the tree would be exported as if they were empty folders
    std::string why;
    endOnOutOfMemory(
        [&] {
          why = beamsNotMadeText(notMade, *tree.root, dir);
          return 0;
        },
        outOfMemory);
    std::fputs(why.c_str(), stderr);
    return 1;
  }
  if (colourByType) {
    BeamLook look;
    look.byType = true;
    applyBeamLooks(*shown, [&look](const TreeNode&) { return look; });
  }
  return writeExportFile(file, *shown);
}

// The scan is written as it is made, to a temporary beside FILE that takes
// its place only when the scan and every write succeeded.
int exportScan(const std::string& file, const std::string& dir, const ScanOptions& scan) {
  return writeOutputFile(file, [&](std::ostream& out) {
    ScanFileWriter writer(out, versionText(), static_cast<int64_t>(std::time(nullptr)),
                          ScanFileWriter::topPrefixOf(dir));
    ScanFailure why;
    if (!scanDirectory(dir, writer, ScanMode::parallel, scan, &why)) {
      std::fputs(loadFailureMessage(loadFailureOf(dir, why)).c_str(), stderr);
      return false;
    }
    writer.finish();  // a failed write shows when the file is committed
    return true;
  });
}

}  // namespace arbolux
