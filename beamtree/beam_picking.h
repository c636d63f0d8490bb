#pragma once
// Picking over the arrays: which of the beams shown (shown_beams.h) lies
// under the mouse pointer, by the rule of pick_rule.h. This is the full
// search, every entry in turn; the pick index (beam_pick_index.h) gives the
// same answers without it.
//
// A beam's cylinder is its entry's radius and length under its world matrix
// (shownBeamWorld), with or without the list's instances.
#include <functional>

#include "beamtree/pick_rule.h"
#include "beamtree/shown_beams.h"
#include "math/vector.h"
#include "tree/file_tree.h"

namespace arbolux {

// The world box the scene keeps for entry i's beam; false when i has none.
// The scene's is beamWorldBox.
using BeamWorldBoxOf = std::function<bool(FileTree::Index i, Vector4* lo, Vector4* hi)>;

// Entry i's cylinder in world space; false when i has no beam.
bool shownCylinder(const FileTree& tree, const ShownBeams& beams, FileTree::Index i,
                   PickBeam* cylinder);

// Entry i can be pointed at: it has a beam, and the beam passes the pick
// filters with the world box worldBox gives it.
bool beamPickable(const FileTree& tree, const ShownBeams& beams, const BeamWorldBoxOf& worldBox,
                  FileTree::Index i);

// Searches the root shown and everything below it in index order (each entry
// before its subtree, in pre-order). Returns the last entry in
// that order that can be pointed at, whose cylinder the ray's line meets and
// whose centre distance to eye is strictly below best, lowering best each
// time; kNone when none lowered it. Entries without a beam, or whose world
// box fails the filter, are skipped, but their subtrees are still searched.
FileTree::Index pickBeam(const FileTree& tree, const ShownBeams& beams,
                         const BeamWorldBoxOf& worldBox, const Vector4& rayOrigin,
                         const Vector4& rayDirection, const Vector4& eye, float& best);

}  // namespace arbolux
