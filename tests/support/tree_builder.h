#pragma once
// Trees of entries written by hand, what a scan of them reports, and the
// file trees it fills.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tree/file_tree_builder.h"
#include "tree/scan_record.h"

namespace fixtures {

// An entry in listing order: a file of kilobytes, or a folder with entries.
struct Entry {
  std::string name;
  bool isFile;
  int64_t kilobytes;
  std::vector<Entry> entries;
};
inline Entry file(std::string name, int64_t kilobytes) { return {std::move(name), true, kilobytes, {}}; }
inline Entry folder(std::string name, std::vector<Entry> entries) {
  return {std::move(name), false, 0, std::move(entries)};
}

// What a scan of the entries reports: each file of its kilobytes times 1024
// bytes, in listing order.
inline void recordEntry(arbolux::ScanRecorder& recorder, arbolux::ScanSink::Folder parent,
                        const Entry& entry) {
  arbolux::EntryStat stat;
  stat.bytes = stat.diskBytes = entry.kilobytes * 1024;
  if (entry.isFile) return recorder.file(parent, entry.name, stat);
  arbolux::ScanSink::Folder folder = recorder.folderEntered(parent, entry.name, stat);
  for (const Entry& child : entry.entries) recordEntry(recorder, folder, child);
  recorder.folderLeft(folder);
}
inline arbolux::ScanRecord scanOf(const Entry& root) {
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  recordEntry(recorder, nullptr, root);
  return record;
}

// The file tree of the entries, as a scan of them fills it (in its order,
// summed; neither laid out nor built).
inline arbolux::FileTree fileTreeOf(const Entry& root) {
  arbolux::FileTreeBuilder builder;
  arbolux::ScanPlayer(builder).play(scanOf(root));
  return builder.finish();
}

// The first entry of that name, in pre-order (kNone: none).
inline arbolux::FileTree::Index findEntry(const arbolux::FileTree& tree, std::string_view name) {
  for (arbolux::FileTree::Index i = 0; i < tree.size(); ++i)
    if (tree.name(i) == name) return i;
  return arbolux::FileTree::kNone;
}

}  // namespace fixtures
