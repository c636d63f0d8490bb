/*
 * Keeps the index of the shown root and a stack of earlier ones. show() pushes onto the stack and
 * back() pops from it; both end in display(), which redoes layout and beams in the tree's own
 * arrays. The trail comes from the tree's parent links, not from the history.
 */
#include "app/folder_navigation.h"

#include <algorithm>

#include "beamtree/layout.h"

namespace arbolux {

void FolderNavigation::reset(FileTree* tree) {
  tree_ = tree && !tree->empty() ? tree : nullptr;
  shown_ = 0;
  history_.clear();
  beamsNotMade_ = {};
}

bool FolderNavigation::show(Index folder) {
  if (!tree_ || folder >= tree_->size() || folder == shown_ || tree_->isFile(folder)) return false;
  // Pushed before display() overwrites shown_.
  history_.push_back(shown_);
  display(folder);
  return true;
}

bool FolderNavigation::back() {
  if (history_.empty()) return false;
  const Index previous = history_.back();
  history_.pop_back();
  display(previous);
  return true;
}

void FolderNavigation::display(Index folder) {
  shown_ = folder;
  layoutSlots(*tree_, folder, kTreeRootSlot, kTreeRootAlongX);
  rebuildBeamsAsRoot(*tree_, folder);
  beamsNotMade_ = impossibleBeams(*tree_, folder, ImpossibleBeams::kListed);
}

std::vector<FolderNavigation::Index> FolderNavigation::trail() const {
  std::vector<Index> folders;
  if (!tree_) return folders;
  for (Index up = shown_; up != FileTree::kNone; up = tree_->parent(up)) folders.push_back(up);
  std::reverse(folders.begin(), folders.end());
  return folders;
}

std::string FolderNavigation::shownPath() const {
  std::string path;
  const std::vector<Index> folders = trail();
  // Index 0 is the tree's root, which is left out: the trail root, a, b gives "a/b".
  for (size_t i = 1; i < folders.size(); ++i) {
    if (i > 1) path += '/';
    path += tree_->name(folders[i]);
  }
  return path;
}

}  // namespace arbolux
