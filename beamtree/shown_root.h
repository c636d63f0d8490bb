#pragma once
// Showing one folder of a loaded tree as if it alone had been loaded: it is
// laid out on the root slot and built again from the tree in memory (every
// beam keeping the colour of its first build), its ancestors stand still at
// the origin undrawn, so that it is placed as a root, and every other node is
// frozen: neither updated, placed, drawn nor picked. Showing the tree's root
// again gives back the layout and beams of the load.
#include <cstddef>
#include <string_view>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "nodes/tree_node.h"

namespace arbolux {

// Makes shown (treeRoot or a folder below it) the shown root. Returns the
// cylinders that could not be made. The pick index and anything else that
// read the placement must be made again.
BeamsNotMade showAsRoot(TreeNode& treeRoot, TreeNode& shown);

// The nodes from root down to node, both included; empty when node is not
// root or below it.
std::vector<TreeNode*> pathFromRoot(const TreeNode& root, TreeNode& node);

// The world box around every drawn beam (visible, built, not frozen) of
// root's tree, from the world boxes as last made; false when none is drawn.
bool drawnWorldBox(const TreeNode& root, Vector4* lo, Vector4* hi);

// The folder at path (names separated by '/', relative to root; empty
// names and "." are skipped, so "" and "." are root itself); null when no
// folder has that path.
TreeNode* findFolder(TreeNode& root, std::string_view path);

}  // namespace arbolux
