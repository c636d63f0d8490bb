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
#include "beamtree/beam_materials.h"
#include "beamtree/beam_placement.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "load/load_job.h"
#include "render/beam_instance.h"
#include "render/mesh.h"
#include "tree/folder_by_path.h"
#include "tree/scan_file_writer.h"
#include "tree/scanner.h"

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

void writeVector3(JsonWriter& w, const Vector3& v) {
  const float values[3] = {v.x, v.y, v.z};
  w.numbers(values, 3);
}

// What the export writes of one entry.
struct ExportEntry {
  std::string_view name;
  bool isFile = false;
  int64_t size = 0, leafSize = 0, fileCount = 0;
  LayoutRect slotRect, beamRect;
  float beamShift = 0, beamRadius = 0, beamLength = 0;
  bool turnFlag = false;
  Vector3 position, rotation;
  bool visible = true, meshReady = false;
  ColorValue diffuse;
  Vector3 localBoxMin, localBoxMax;
  bool unreadable = false, otherFileSystem = false;
};

// Everything of an entry up to the opening of its children list.
void writeEntryHead(JsonWriter& w, const ExportEntry& e) {
  w.raw("{\"name\":");
  w.string(e.name);
  w.raw(",\"isFile\":");
  w.boolean(e.isFile);
  w.raw(",\"size\":");
  w.integer(e.size);
  w.raw(",\"leafSize\":");
  w.integer(e.leafSize);
  w.raw(",\"fileCount\":");
  w.integer(e.fileCount);
  w.raw(",\"slotRect\":");
  writeRect(w, e.slotRect);
  w.raw(",\"beamRect\":");
  writeRect(w, e.beamRect);
  w.raw(",\"beamShift\":");
  w.number(e.beamShift);
  w.raw(",\"turnFlag\":");
  w.boolean(e.turnFlag);
  w.raw(",\"beamRadius\":");
  w.number(e.beamRadius);
  w.raw(",\"beamLength\":");
  w.number(e.beamLength);
  w.raw(",\"position\":");
  writeVector3(w, e.position);
  w.raw(",\"rotation\":");
  writeVector3(w, e.rotation);
  w.raw(",\"visible\":");
  w.boolean(e.visible);
  w.raw(",\"meshReady\":");
  w.boolean(e.meshReady);
  w.raw(",\"diffuse\":");
  const float diffuse[4] = {e.diffuse.r, e.diffuse.g, e.diffuse.b, e.diffuse.a};
  w.numbers(diffuse, 4);
  w.raw(",\"localBoxMin\":");
  writeVector3(w, e.localBoxMin);
  w.raw(",\"localBoxMax\":");
  writeVector3(w, e.localBoxMax);
  w.raw(",\"children\":[");
}

// An entry's end, after its children.
void writeEntryTail(JsonWriter& w, bool unreadable, bool otherFileSystem) {
  w.raw("]");
  if (unreadable) w.raw(",\"unreadable\":true");
  if (otherFileSystem) w.raw(",\"otherFileSystem\":true");
  w.raw("}");
}

// An entry of the file tree of arrays as the load's build leaves its beam
// (root: the entry shown as the root; look: that of every beam): placed in
// its folder's frame, its cylinder measured for its box. alongX: the
// direction of the entry's folder (a folder's own).
ExportEntry entryOf(const FileTree& t, FileTree::Index i, FileTree::Index root, bool alongX,
                    const BeamLook& look) {
  ExportEntry e;
  e.name = t.name(i);
  e.isFile = t.isFile(i);
  e.size = t.kilobytes(i);
  e.leafSize = t.leafKilobytes(i);
  e.fileCount = t.fileCount(i);
  e.slotRect = t.slotRect(i);
  e.beamRect = t.beamRect(i);
  e.beamShift = t.beamShift(i);
  e.turnFlag = t.turned(i);
  e.beamRadius = t.beamRadius(i);
  e.beamLength = t.beamLength(i);
  e.unreadable = t.unreadable(i);
  e.otherFileSystem = t.otherFileSystem(i);
  const FileTree::Index parent = t.parent(i);
  const FileTree::Index folder = e.isFile ? parent : i;
  const BeamColour& colour = t.beamColour(i);
  e.diffuse = beamMaterialOf(colour).diffuse;
  if (folder == FileTree::kNone || t.kilobytes(folder) <= 0) return e;  // not built
  e.visible = e.isFile || t.leafKilobytes(i) != t.kilobytes(i);
  e.diffuse = beamLookMaterial(colour, look, e.isFile, e.name, t.executable(i)).diffuse;
  if (e.isFile) {
    e.position = filePositionOf(e.beamRect, alongX, t.beamRect(parent), t.beamShift(parent));
  } else if (i == root) {
    e.position = folderPositionOf(e.beamRect, e.beamShift, alongX, nullptr, 0.0f);
  } else {
    e.position = folderPositionOf(e.beamRect, e.beamShift, alongX, &t.beamRect(parent),
                                  t.beamShift(parent));
    e.rotation = {folderYawOf(true, t.turned(parent)), 0.0f, 0.0f};
  }
  // The box of the cylinder's vertices, measured without making them (short
  // of memory to measure it, std::bad_alloc: the entry cannot be written).
  e.meshReady = cylinderShapeValid(e.beamRadius, e.beamRadius, e.beamLength);
  if (e.meshReady) {
    cylinderBoundingBox({e.beamRadius, e.beamRadius, e.beamLength, kBeamSlices, kBeamStacks},
                        &e.localBoxMin, &e.localBoxMax);
  }
  return e;
}

constexpr const char* kExportStart = "{\"format\":\"arbolux-tree\",\"version\":1,\"root\":";

}  // namespace

void writeTreeJson(std::ostream& out, const FileTree& tree, FileTree::Index root,
                   bool colourByType) {
  JsonWriter w(out);
  w.raw(kExportStart);
  BeamLook look;
  look.byType = colourByType;
  // The folders open, with their directions: entries come in pre-order.
  struct Open {
    FileTree::Index folder;
    bool alongX;
  };
  std::vector<Open> open;
  auto close = [&] {
    const FileTree::Index folder = open.back().folder;
    writeEntryTail(w, tree.unreadable(folder), tree.otherFileSystem(folder));
    open.pop_back();
  };
  for (FileTree::Index i = root; i < tree.end(root); ++i) {
    while (!open.empty() && i >= tree.end(open.back().folder)) close();
    if (!open.empty() && i > open.back().folder + 1) w.raw(",");  // not the first child
    // A file lies along its folder, a folder across its parent.
    bool alongX = kTreeRootAlongX;
    if (!open.empty()) alongX = tree.isFile(i) ? open.back().alongX : !open.back().alongX;
    writeEntryHead(w, entryOf(tree, i, root, alongX, look));
    if (tree.isFile(i))
      writeEntryTail(w, tree.unreadable(i), tree.otherFileSystem(i));
    else
      open.push_back({i, alongX});
  }
  while (!open.empty()) close();
  w.raw("}\n");
}

int exportTree(const std::string& file, const std::string& dir, const ScanOptions& scan,
               const std::optional<std::string>& enter, bool colourByType) {
  // Never destroyed, but kept reachable: the process ends with the export,
  // and tearing the tree down would take time and, after a load that ran out
  // of memory, memory. (One export per process.)
  static LoadJob* kept = nullptr;
  kept = new LoadJob(LoadBuild::arrays);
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
  FileTree& files = tree.files;
  const FileTree::Index shown = enter ? findFolder(files, 0, *enter) : 0;
  if (shown == FileTree::kNone) {
    std::fprintf(stderr, "arbolux: there is no folder %s in %s\n", escapeControls(*enter).c_str(),
                 escapeControls(dir).c_str());
    return 1;
  }
  if (shown != 0) {
    // The folder shown is laid out and built again as the root it is shown as.
    layoutSlots(files, shown, kTreeRootSlot, kTreeRootAlongX);
    rebuildBeamsAsRoot(files, shown);
  }
  // The beams outside the folder shown are not exported, nor count.
  const ImpossibleBeams impossible = impossibleBeams(files, shown, ImpossibleBeams::kListed);
  if (impossible.count > 0) {  // the tree would be exported as if they were empty folders
    std::string why;
    endOnOutOfMemory(
        [&] {
          why = beamsNotMadeText(impossible, files, dir);
          return 0;
        },
        outOfMemory);
    std::fputs(why.c_str(), stderr);
    return 1;
  }
  return writeOutputFile(file, [&](std::ostream& out) {
    writeTreeJson(out, files, shown, colourByType);
    return true;
  });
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
