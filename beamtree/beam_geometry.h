#pragma once
// The build pass that turns the laid-out tree into drawable beams: for every
// folder (in pre-order) and each of its files a cylinder mesh with its local
// box, the placement, the material, and the ready flag. Needs no device.
#include <array>
#include <cstddef>
#include <functional>

#include "nodes/tree_node.h"

namespace arbolux {

// Told before the first folder and after each folder (with its files) how
// many of the beams to build are built; returning false stops the build
// there, the rest left unbuilt. Asked as well every few hundred nodes while
// the build's order is made (toBuild 0: not known yet) and within a
// folder's files, so that a stop is seen soon whatever the folders hold.
using BuildProgress = std::function<bool(size_t built, size_t toBuild)>;

// The cylinders a build could not make, by why: their nodes are built but
// not ready (neither drawn nor picked). Memory ran out for some; the others
// have a shape no cylinder can have (a radius or length that is negative or
// not finite), which the layout never gives a tree of any sizes.
struct BeamsNotMade {
  static constexpr size_t kListed = 8;
  size_t outOfMemory = 0;
  size_t impossible = 0;
  // The first of the impossible ones in build order (at most kListed); the
  // nodes are the tree's, valid while it is.
  std::array<const TreeNode*, kListed> firstImpossible{};

  size_t count() const { return outOfMemory + impossible; }
  size_t listed() const { return impossible < kListed ? impossible : kListed; }
  void addImpossible(const TreeNode& node) {
    if (impossible < kListed) firstImpossible[impossible] = &node;
    ++impossible;
  }
  BeamsNotMade& operator+=(const BeamsNotMade& other);
};

// Builds folder and every folder below it, directions alternating with depth.
// Returns the cylinders that could not be made.
BeamsNotMade buildBeamTree(TreeNode& folder, bool alongX, const BuildProgress& progress = {});
// Builds top and everything below it again for the layout they have now,
// top as the root of the scene (along x, its parent's frame ignored), as a
// load of top alone would build them, except that every node built before
// keeps the colour of that build. Returns the cylinders not made.
BeamsNotMade rebuildBeamTreeAsRoot(TreeNode& top);
// One folder, then its files. A folder without kilobytes is skipped with its
// files; one whose kilobytes all lie in its files is made invisible (its own
// flag only; its cylinder has no length).
void buildFolderBeam(TreeNode& folder, bool alongX);
// One file; alongX is the direction of its folder.
void buildFileBeam(TreeNode& file, bool alongX);

extern const char* const kMeshErrorMessage;

}  // namespace arbolux
