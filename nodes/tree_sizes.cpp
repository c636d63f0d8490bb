/*
 * Sums folder sizes from the bottom up and checks them from the top down, both with explicit
 * stacks so that a deep tree cannot exhaust the call stack. sumSizes writes a folder's fields once
 * its last child is done and then adds them to the frame above. findSizeViolation recomputes a
 * folder from its direct children alone, with the same saturating additions, so that clamped byte
 * sums still agree.
 */
#include "nodes/tree_sizes.h"

#include <vector>

#include "base/cancel_poll.h"

namespace arbolux {

namespace {

// One folder in progress: next is the child to visit, the other numbers are sums over the children
// already finished.
struct SumFrame {
  TreeNode* folder;
  size_t next = 0;
  int64_t total = 0;
  int64_t leaves = 0;
  int64_t bytes = 0;
  int64_t diskBytes = 0;
  int64_t files = 0;    // at any depth
  int64_t folders = 0;  // at any depth
};

std::string pathOf(const std::vector<const TreeNode*>& stack) {
  std::string path;
  for (const TreeNode* node : stack) {
    if (!path.empty()) path += '/';
    path += node->name.view();
  }
  return path;
}

}  // namespace

int64_t sumSizes(TreeNode& folder, const std::atomic<bool>* cancel) {
  std::vector<SumFrame> stack{{&folder}};
  CancelPoll poll(cancel);
  for (;;) {
    // Folders popped before this point keep their new sums; those still on the stack are not
    // written.
    if (poll.cancelled()) return 0;
    SumFrame& frame = stack.back();
    if (frame.next == frame.folder->getChildren().size()) {
      frame.folder->size = frame.total;
      frame.folder->leafSize = frame.leaves;
      frame.folder->bytes = frame.bytes;
      frame.folder->diskBytes = frame.diskBytes;
      frame.folder->filesBelow = static_cast<int32_t>(frame.files);
      frame.folder->foldersBelow = static_cast<int32_t>(frame.folders);
      // Copied because pop_back destroys the frame that the reference names.
      const SumFrame done = frame;
      stack.pop_back();
      if (stack.empty()) return done.total;
      SumFrame& parent = stack.back();
      // leaves is not passed up: files of 3 and 5 beside a folder of 10 give size 18 but leafSize
      // 8.
      parent.total = addSaturated(parent.total, done.total);
      parent.bytes = addSaturated(parent.bytes, done.bytes);
      parent.diskBytes = addSaturated(parent.diskBytes, done.diskBytes);
      parent.files = addSaturated(parent.files, done.files);
      // The finished folder counts itself: with 3 folders below it, the parent gains 4.
      parent.folders = addSaturated(parent.folders, addSaturated(done.folders, 1));
      continue;
    }
    TreeNode* child = childNode(*frame.folder, frame.next++);
    if (child->isFile) {
      frame.total = addSaturated(frame.total, child->size);
      frame.leaves = addSaturated(frame.leaves, child->leafSize);
      frame.bytes = addSaturated(frame.bytes, child->bytes);
      frame.diskBytes = addSaturated(frame.diskBytes, child->diskBytes);
      frame.files = addSaturated(frame.files, 1);
    } else {
      // The push may move the frames, so frame must not be used after it; next was advanced
      // before.
      stack.push_back({child});
    }
  }
}

std::string findSizeViolation(const TreeNode& root) {
  // Pre-order over (node, next child); each folder is checked on entry.
  std::vector<const TreeNode*> path{&root};
  std::vector<size_t> next{0};
  // Tests one node against its direct children, whose own fields are taken as given here because
  // the walk checks each child when it enters it.
  auto check = [](const TreeNode& node) {
    if (node.isFile)
      return node.getChildren().empty() && node.leafSize == node.size && node.fileCount == 0 &&
             node.filesBelow == 0 && node.foldersBelow == 0;
    int64_t total = 0, leaves = 0, files = 0, bytes = 0, diskBytes = 0;
    int64_t filesBelow = 0, foldersBelow = 0;
    bool filesFirst = true, seenFolder = false;
    for (size_t i = 0; i < node.getChildren().size(); ++i) {
      const TreeNode* child = childNode(node, i);
      total = addSaturated(total, child->size);
      bytes = addSaturated(bytes, child->bytes);
      diskBytes = addSaturated(diskBytes, child->diskBytes);
      filesBelow = addSaturated(filesBelow, child->isFile ? 1 : child->filesBelow);
      if (child->isFile) {
        leaves = addSaturated(leaves, child->size);
        ++files;
        // Turns false at the first file found after a folder and stays so.
        filesFirst = filesFirst && !seenFolder;
      } else {
        foldersBelow = addSaturated(foldersBelow, addSaturated(child->foldersBelow, 1));
        seenFolder = true;
      }
    }
    return filesFirst && total == node.size && leaves == node.leafSize &&
           files == node.fileCount && bytes == node.bytes && diskBytes == node.diskBytes &&
           filesBelow == node.filesBelow && foldersBelow == node.foldersBelow;
  };
  if (!check(root)) return pathOf(path);
  while (!path.empty()) {
    const TreeNode* node = path.back();
    if (next.back() == node->getChildren().size()) {
      path.pop_back();
      next.pop_back();
      continue;
    }
    const TreeNode* child = childNode(*node, next.back()++);
    path.push_back(child);
    next.push_back(0);
    if (!check(*child)) return pathOf(path);
  }
  return {};
}

}  // namespace arbolux
