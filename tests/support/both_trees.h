#pragma once
// A tree of nodes and a file tree made from one scan, with the nodes in the
// file tree's order, so that what reads both can be compared entry by entry;
// and a small scan of odd entries to make them from.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"
#include "nodes/node_texts.h"
#include "nodes/tree_sink.h"
#include "nodes/tree_sizes.h"
#include "tree/file_tree.h"
#include "tree/file_tree_builder.h"
#include "tree/node_details.h"
#include "tree/scan_record.h"

namespace fixtures {

struct BothTrees {
  explicit BothTrees(const arbolux::ScanRecord& record) {
    arbolux::TreeNodeSink sink(
        [this](arbolux::SceneObject* parent, bool isFile, std::string_view name) {
          made.push_back(std::make_shared<arbolux::TreeNode>());
          made.back()->isFile = isFile;
          made.back()->name = name;
          parent->addChild(made.back());
          return made.back().get();
        },
        &holder, &root);
    arbolux::ScanPlayer(sink).play(record);
    if (!root) return;
    arbolux::sumSizes(*root);
    arbolux::FileTreeBuilder builder;
    arbolux::ScanPlayer(builder).play(record);
    tree = builder.finish();
    // The nodes in pre-order: the file tree's order.
    std::vector<arbolux::TreeNode*> stack{root};
    while (!stack.empty()) {
      arbolux::TreeNode* node = stack.back();
      stack.pop_back();
      nodes.push_back(node);
      for (size_t c = node->getChildren().size(); c-- > 0;)
        stack.push_back(arbolux::childNode(*node, c));
    }
  }

  using Index = arbolux::FileTree::Index;
  static constexpr Index kNone = arbolux::FileTree::kNone;

  // The node of entry i; null for kNone.
  arbolux::TreeNode* node(Index i) const { return i == kNone ? nullptr : nodes[i]; }
  // The first entry of that name.
  Index entry(std::string_view name) const {
    for (Index i = 0; i < tree.size(); ++i)
      if (tree.name(i) == name) return i;
    return kNone;
  }
  // The full paths of nodes, and of entries.
  static std::vector<std::string> paths(const std::vector<arbolux::TreeNode*>& of) {
    std::vector<std::string> out;
    for (const arbolux::TreeNode* n : of) out.push_back(arbolux::nodeFullPath(*n, nullptr, ""));
    return out;
  }
  std::vector<std::string> paths(const std::vector<Index>& of) const {
    std::vector<std::string> out;
    for (Index i : of) out.push_back(arbolux::nodeFullPath(tree, i, kNone, ""));
    return out;
  }

  // Above the top node: no tree node, so that a walk up stops at the top, as
  // it does in the file tree.
  arbolux::SceneObject holder;
  std::vector<std::shared_ptr<arbolux::TreeNode>> made;
  arbolux::TreeNode* root = nullptr;
  arbolux::FileTree tree;
  std::vector<arbolux::TreeNode*> nodes;  // nodes[i]: the node of entry i
};

// A name form that shows where each name was put in: "<name>".
inline std::string bracketed(std::string_view name) {
  std::string out = "<";
  out += name;
  out += '>';
  return out;
}

// "Data": names that are no UTF-8, hold a tab or only a dot; files and
// folders of equal bytes; a folder not entered, one whose listing broke off,
// an unreadable file, a folder on another file system, an empty folder, an
// executable, a library, a hard-linked file under two names, and a folder
// three deep. Names of "jpg" in several cases, one inside a folder of it.
inline arbolux::ScanRecord oddScan() {
  using arbolux::EntryStat;
  // Disk space in whole blocks of 4096 bytes.
  const auto of = [](int64_t bytes, uint64_t ino = 0, uint32_t nlink = 1, bool exec = false) {
    return EntryStat{bytes, (bytes + 4095) / 4096 * 4096, 1, ino, nlink, false, exec};
  };
  arbolux::ScanRecord record;
  arbolux::ScanRecorder r(&record);
  auto* top = r.folderEntered(nullptr, "Data", of(4096));
  r.file(top, "a.jpg", of(3000));
  r.file(top, "B.JPG", of(3000));
  auto* raw = r.folderEntered(top, "jpg-raw", of(4096));
  r.file(raw, "x.png", of(2500000));
  auto* deep = r.folderEntered(raw, "deep", of(4096));
  r.file(deep, "y.tar.gz", of(3000));
  auto* deeper = r.folderEntered(deep, "Jpg.d", of(4096));
  r.file(deeper, "scan.JPEG", of(123456789));
  r.folderLeft(deeper);
  r.folderLeft(deep);
  r.folderLeft(raw);
  r.file(top, "caf\xE9.txt", of(3000));
  r.file(top, "tab\there", of(1));
  r.file(top, "\xFF\xFE", of(7));
  r.file(top, ".", of(0));
  r.file(top, "run", of(9000, 0, 1, true));
  r.file(top, "libz.so.1", of(4096));
  r.folderNotEntered(top, "locked");
  auto* broken = r.folderEntered(top, "broken", of(4096));
  r.file(broken, "part.jpg", of(3000));  // broken: as many bytes as twin
  r.error(broken, arbolux::ScanError::listing, "");
  r.folderLeft(broken);
  r.error(top, arbolux::ScanError::entry, "ghost");
  r.otherFileSystem(top, "mnt", of(4096, 2));
  r.folderLeft(r.folderEntered(top, "empty", of(4096)));
  auto* twin = r.folderEntered(top, "twin", of(4096));
  r.file(twin, "z.bin", of(3000, 50, 2));
  r.folderLeft(twin);
  r.file(top, "z again", of(3000, 50, 2));  // z.bin's second name
  r.folderLeft(top);
  return record;
}

}  // namespace fixtures
