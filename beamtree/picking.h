#pragma once
// Picking over the scene's tree nodes: which beam lies under the mouse
// pointer, by the rule of pick_rule.h.
#include "beamtree/pick_rule.h"
#include "nodes/tree_node.h"

namespace arbolux {

// The node's cylinder in world space, off its world matrix.
PickBeam pickBeamOf(const TreeNode& node);

// The tests of a node that do not depend on the ray: a built mesh, a
// cylinder of non-zero radius and length, and a world-box diagonal below
// 1000 (not a number fails).
bool passesPickFilters(const TreeNode& node);

// Searches node and everything below it (children in list order, each node
// before its children). Returns the last node in that order whose centre
// distance to eye is strictly below best, lowering best each time; none when
// nothing in the subtree lowered it. Nodes without a built mesh (meshReady
// false: not drawn) and nodes whose world-box diagonal is not below 1000 (or
// not a number) are skipped, but their children are still searched.
// Runs on an explicit stack: trees may be 10,000 levels deep.
TreeNode* pickNode(TreeNode* node, const Vector4& rayOrigin, const Vector4& rayDirection,
                   const Vector4& eye, float& best);

// True when the line through the ray (behind the origin too) meets the node's
// closed cylinder: radius beamRadius, along its local z from -beamLength/2 to
// +beamLength/2.
bool rayHitsBeam(const TreeNode& node, const Vector4& rayOrigin, const Vector4& rayDirection);

}  // namespace arbolux
