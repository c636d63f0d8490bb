#pragma once
// The texts of one entry under the mouse, over the file tree's read handle
// (tree/file_tree_handle.h): the folder it lies in and its information
// texts (tree/node_info.h), its full path and its details
// (tree/node_details.h). All are byte strings in the system's encoding of
// names (UTF-8 on Linux); whoever shows them decodes and shortens them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/readable_size.h"

namespace arbolux {

struct NodeInfoTexts {
  std::string header;
  std::string body;
};

// How a name is put into the texts; none: as it is.
using NameForm = std::string (*)(std::string_view name);
// name in form.
std::string inForm(std::string_view name, NameForm form);

namespace tree_read {

// "3.0 MiB (3,145,728 bytes)"; below 1 KiB the two would say the same.
std::string sizeText(int64_t bytes);
// "1 file", "1,024 files".
std::string countText(int64_t count, const char* one, const char* many);

// "/" and the names from treeRoot down to node's parent, each followed by
// "/"; "/" for treeRoot itself. The walk stops at treeRoot or at the top.
template <class Tree>
std::string folderPathText(const Tree& t, typename Tree::Ref node, typename Tree::Ref treeRoot,
                           NameForm form) {
  std::string path = "/";
  if (node == treeRoot) return path;
  std::vector<std::string_view> names;  // from the parent upward
  for (auto up = t.parent(node); up != Tree::none; up = t.parent(up)) {
    names.push_back(t.name(up));
    if (up == treeRoot) break;
  }
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    path += inForm(*it, form);
    path += '/';
  }
  return path;
}

// A header ("File " or "Folder " and the name, then " (unreadable)") and a
// body (sizes and the folder it lies in); both empty for none.
template <class Tree>
NodeInfoTexts infoTexts(const Tree& t, typename Tree::Ref node, typename Tree::Ref treeRoot,
                        NameForm form) {
  NodeInfoTexts texts;
  if (node == Tree::none) return texts;
  const std::string path = folderPathText(t, node, treeRoot, form);
  const bool isFile = t.isFile(node);
  const int64_t size = t.kilobytes(node);
  texts.header = (isFile ? "File " : "Folder ") + inForm(t.name(node), form);
  if (t.unreadable(node)) texts.header += " (unreadable)";
  if (isFile) {
    texts.body = "Size: " + std::to_string(size) + " kB\nin folder " + path;
  } else {
    texts.body = "Size: " + std::to_string(size - t.leafKilobytes(node)) +
                 " kB\n(Size incl. Leaves " + std::to_string(size) + " kB)\nin folder " + path;
  }
  return texts;
}

// loadedPath, then the names from below treeRoot down to node; without a
// loadedPath the path starts with the name of treeRoot (or of the top).
template <class Tree>
std::string fullPath(const Tree& t, typename Tree::Ref node, typename Tree::Ref treeRoot,
                     const std::string& loadedPath, NameForm form) {
  std::vector<typename Tree::Ref> below;  // from node up to the one under the top
  auto top = node;  // treeRoot, or the topmost entry when it is not above
  for (; top != treeRoot && t.parent(top) != Tree::none; top = t.parent(top)) below.push_back(top);
  std::string path =
      inForm(loadedPath.empty() ? t.name(top) : std::string_view(loadedPath), form);
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (path.empty() || path.back() != '/') path += '/';
    path += inForm(t.name(*it), form);
  }
  return path;
}

// Of bytes: of node's folder (none for treeRoot and the top) and of the
// whole tree, treeRoot's (without one, node's own).
template <class Tree>
std::string shareText(const Tree& t, typename Tree::Ref node, typename Tree::Ref treeRoot) {
  const int64_t bytes = t.bytes(node);
  const int64_t whole = treeRoot != Tree::none ? t.bytes(treeRoot) : bytes;
  const std::string ofTree = percentOf(bytes, whole) + " of the whole tree";
  const auto parent = node == treeRoot ? Tree::none : t.parent(node);
  if (parent == Tree::none) return ofTree;
  return percentOf(bytes, t.bytes(parent)) + " of its folder, " + ofTree;
}

// Path, size, space on disk, shares and (folders) what it holds, a line
// each; empty for none.
template <class Tree>
std::string detailsText(const Tree& t, typename Tree::Ref node, typename Tree::Ref treeRoot,
                        const std::string& loadedPath, NameForm form) {
  if (node == Tree::none) return {};
  std::string text = "Path: " + fullPath(t, node, treeRoot, loadedPath, form);
  text += "\nSize: " + sizeText(t.bytes(node));
  text += "\nOn disk: " + sizeText(t.diskBytes(node));
  text += "\nShare: " + shareText(t, node, treeRoot);
  if (!t.isFile(node)) {
    text += "\nContains: " + countText(t.filesBelow(node), "file", "files") + ", " +
            countText(t.foldersBelow(node), "folder", "folders");
  }
  return text;
}

}  // namespace tree_read
}  // namespace arbolux
