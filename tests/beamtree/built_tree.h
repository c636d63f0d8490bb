#pragma once
// File trees of hand-made entries as a load leaves them: laid out with the
// root as the root shown, and built.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "beamtree/beam_random.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "tests/support/tree_builder.h"

namespace arbolux::test {

inline FileTree laidOut(FileTree tree) {
  tree.makeLayoutColumns();
  layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
  return tree;
}
inline FileTree laidOut(const fixtures::Entry& root) { return laidOut(fixtures::fileTreeOf(root)); }

// Laid out and built, the colours drawn from a fresh colour sequence.
inline FileTree builtTree(FileTree tree) {
  tree = laidOut(std::move(tree));
  restartBeamRandom();
  buildBeams(tree);
  return tree;
}
inline FileTree builtTree(const fixtures::Entry& root) { return builtTree(fixtures::fileTreeOf(root)); }

// The entry of that name (the first in pre-order); a failure when none has it.
inline FileTree::Index named(const FileTree& tree, const std::string& name) {
  const FileTree::Index i = fixtures::findEntry(tree, name);
  if (i == FileTree::kNone) ADD_FAILURE() << "no entry " << name;
  return i;
}

}  // namespace arbolux::test
