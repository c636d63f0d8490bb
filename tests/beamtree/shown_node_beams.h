#pragma once
// The beams a tree of scene nodes draws, made into the arrays' ShownBeams:
// a file tree and its nodes from one scan (in the same order), the nodes
// placed, listed by a scene and made into a BeamList from its render list,
// with the way between beams and entries, and the nodes' world boxes as the
// boxes the scene keeps. On such beams the picks over the arrays can be
// checked against those over the nodes.
#include <memory>
#include <unordered_map>
#include <vector>

#include "beamtree/beam_picking.h"
#include "beamtree/shown_beams.h"
#include "render/null_device.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/both_trees.h"

namespace arbolux::test {

class ShownNodeBeams {
 public:
  using Index = FileTree::Index;

  explicit ShownNodeBeams(const ScanRecord& record);

  // Once the nodes are built (or drawn by hand): places them, lists them in
  // the scene and makes the beams of the whole tree. False when the list
  // could not make them all as instances. Call it once.
  bool show();

  const FileTree& tree() const { return both.tree; }
  TreeNode* root() const { return both.root; }
  TreeNode* node(Index i) const { return both.node(i); }
  // The nodes' world boxes, for the entries with a beam.
  BeamWorldBoxOf worldBox() const;

  fixtures::BothTrees both;
  ShownBeams shown;

 private:
  NullDevice device_;
  FakeHost host_{640, 480, &device_};
  TestScene scene_;  // after the nodes: it lets go of them first
  std::unordered_map<const SceneObject*, Index> entryOf_;
};

// Draws the node as a built beam of that cylinder (as the build would: its
// colour, ready, visible), with the local box around the cylinder (a box of
// half length 1 for a length that is not a number).
void drawAsBeam(TreeNode& node, Vector4 position, float radius, float length,
                Vector4 rotation = {});

// Beams drawn by hand under a root without a cylinder, every one a folder
// listed after its parent: entry k is the k-th beam given (the root is 0).
class HandBeams {
 public:
  using Index = FileTree::Index;
  struct Beam {
    Index parent;
    Vector4 position, rotation;
    float radius, length;
    float boxHalf = 0.0f;  // of a cubic local box instead of the cylinder's (0: none)
    bool drawn = true;     // false: its mesh not ready
  };

  // The entry the beam will be.
  Index beam(Index parent, Vector4 position, float radius, float length, Vector4 rotation = {});
  Beam& operator[](Index i) { return beams_[i]; }

  // Scans them, draws the nodes and shows them; null when that failed.
  std::unique_ptr<ShownNodeBeams> show() const;

 private:
  std::vector<Beam> beams_{{FileTree::kNone, {}, {}, 0.0f, 0.0f}};
};

}  // namespace arbolux::test
