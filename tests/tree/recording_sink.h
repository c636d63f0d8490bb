#pragma once
// A ScanSink that records what the scanner reports, as a plain tree.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tree/scan_sink.h"

namespace fixtures {

struct Recorded {
  std::string name;
  bool isFile = false;
  int64_t bytes = 0;
  int depth = 0;
  Recorded* parent = nullptr;
  std::vector<Recorded*> children;  // in the order reported
  bool unreadable = false;
  bool otherFileSystem = false;
  arbolux::EntryStat stat;
};

class RecordingSink : public arbolux::ScanSink {
 public:
  Folder folderEntered(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    Recorded& node = add(parent, name, false, 0);
    node.stat = stat;
    if (onFolder) onFolder(node);
    return &node;
  }
  void file(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    Recorded& node = add(parent, name, true, stat.bytes);
    node.stat = stat;
    if (onFile) onFile(node);
  }
  void otherFileSystem(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    Recorded& node = add(parent, name, false, 0);
    node.otherFileSystem = true;
    node.stat = stat;
  }
  void folderLeft(Folder) override {}
  void error(Folder folder, arbolux::ScanError what, std::string_view name) override {
    if (what == arbolux::ScanError::listing)
      static_cast<Recorded*>(folder)->unreadable = true;
    else
      add(folder, name, true, 0).unreadable = true;
  }
  void folderNotEntered(Folder parent, std::string_view name) override {
    add(parent, name, false, 0).unreadable = true;
  }

  Recorded* top() { return nodes.empty() ? nullptr : &nodes.front(); }
  // Names as reported, "/" after folders: the scan's visiting order.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const Recorded& node : nodes) names.push_back(node.name + (node.isFile ? "" : "/"));
    return names;
  }

  std::function<void(Recorded&)> onFolder, onFile;  // may throw to simulate failures
  std::deque<Recorded> nodes;                        // in creation order

 private:
  Recorded& add(Folder parent, std::string_view name, bool isFile, int64_t bytes) {
    auto* up = static_cast<Recorded*>(parent);
    nodes.push_back({std::string(name), isFile, bytes, up ? up->depth + 1 : 0, up, {}, false, false, {}});
    if (up) up->children.push_back(&nodes.back());
    return nodes.back();
  }
};

// "name{child,child}" with children sorted by name, files as "name:bytes",
// "?" after the name of an unreadable node, "!" after that of a folder on
// another file system; independent of the file system's listing order. For
// small trees.
inline std::string describe(const Recorded& node) {
  const std::string name =
      node.name + (node.unreadable ? "?" : "") + (node.otherFileSystem ? "!" : "");
  if (node.isFile) return name + ":" + std::to_string(node.bytes);
  std::vector<std::string> parts;
  for (const Recorded* child : node.children) parts.push_back(describe(*child));
  std::sort(parts.begin(), parts.end());
  std::string text = name + "{";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
  return text + "}";
}

}  // namespace fixtures
