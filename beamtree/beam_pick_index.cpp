/*
 * Presents the entries under the root shown to the pick core as positions counted from zero. With
 * a root at index 100, entry 107 is position 7, and pick adds the 100 back to the core's answer.
 * build hands the core a temporary view with the world boxes; pick hands it a fresh view without
 * them.
 */
#include "beamtree/beam_pick_index.h"

#include <cstdint>

namespace arbolux {
namespace {

// The entries of the root shown as positions; their subtrees and filters
// only while the index is built.
class ShownPositions final : public PickTree {
 public:
  ShownPositions(const FileTree& tree, const ShownBeams& beams,
                 const BeamWorldBoxOf* worldBox = nullptr)
      : beams_(beams), tree_(tree), worldBox_(worldBox) {}
  bool cylinder(uint32_t p, PickBeam* beam) const override {
    return shownCylinder(tree_, beams_, beams_.top + p, beam);
  }
  size_t size() const override { return tree_.end(beams_.top) - beams_.top; }
  uint32_t end(uint32_t p) const override { return tree_.end(beams_.top + p) - beams_.top; }
  bool pickable(uint32_t p) const override {
    // Needs the view made by build: the one made by pick has a null worldBox_.
    return beamPickable(tree_, beams_, *worldBox_, beams_.top + p);
  }

 private:
  const ShownBeams& beams_;
  const FileTree& tree_;
  const BeamWorldBoxOf* worldBox_;
};

}  // namespace

void BeamPickIndex::clear() {
  top_ = FileTree::kNone;
  core_.clear();
}

void BeamPickIndex::build(const FileTree& tree, const ShownBeams& beams,
                          const BeamWorldBoxOf& worldBox) {
  clear();
  if (beams.empty() || beams.top >= tree.size()) return;
  core_.build(ShownPositions(tree, beams, &worldBox));
  // Set last, so that if the core's build throws, top_ is still kNone and built() stays false.
  top_ = beams.top;
}

FileTree::Index BeamPickIndex::pick(const FileTree& tree, const ShownBeams& beams,
                                    const Vector4& rayOrigin,
                                    const Vector4& rayDirection, const Vector4& eye,
                                    float& best) const {
  // A changed root would shift every position, so an index built for another one answers kNone and
  // leaves best alone.
  if (top_ == FileTree::kNone || beams.top != top_ || top_ >= tree.size()) return FileTree::kNone;
  const uint32_t p = core_.pick(ShownPositions(tree, beams), rayOrigin, rayDirection, eye, best);
  return p == PickIndexCore::kNone ? FileTree::kNone : top_ + p;
}

size_t BeamPickIndex::memoryBytes() const {
  return sizeof(*this) - sizeof(core_) + core_.memoryBytes();
}

}  // namespace arbolux
