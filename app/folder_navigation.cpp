#include "app/folder_navigation.h"

#include "beamtree/shown_root.h"

namespace arbolux {

void FolderNavigation::reset(TreeNode* treeRoot) {
  treeRoot_ = shown_ = treeRoot;
  history_.clear();
  beamsNotMade_ = {};
}

bool FolderNavigation::show(TreeNode* folder) {
  if (!treeRoot_ || !folder || folder == shown_ || folder->isFile) return false;
  if (pathFromRoot(*treeRoot_, *folder).empty()) return false;
  history_.push_back(shown_);
  display(folder);
  return true;
}

bool FolderNavigation::back() {
  if (history_.empty()) return false;
  TreeNode* previous = history_.back();
  history_.pop_back();
  display(previous);
  return true;
}

void FolderNavigation::display(TreeNode* folder) {
  shown_ = folder;
  beamsNotMade_ = showAsRoot(*treeRoot_, *folder);
}

std::vector<TreeNode*> FolderNavigation::trail() const {
  if (!treeRoot_) return {};
  return pathFromRoot(*treeRoot_, *shown_);
}

std::string FolderNavigation::shownPath() const {
  std::string path;
  const std::vector<TreeNode*> folders = trail();
  for (size_t i = 1; i < folders.size(); ++i) {
    if (i > 1) path += '/';
    path += folders[i]->name.view();
  }
  return path;
}

}  // namespace arbolux
