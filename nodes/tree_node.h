#pragma once
// One folder or file of the loaded tree: a mesh object whose parent and child
// links are the tree itself. A folder's children are first its files (in the
// reverse of listing order), then its sub-folders (in listing order).
//
// Size budget: the tree holds one node per file, so a node must stay small:
// 320 bytes, made in place in its tree's store (no heap block of its own;
// the name kept in the store's arena), about 390 with its list entries
// and what the load needs besides (bench/load_tree prints it). Keep a new
// field from growing the node.
#include <cstdint>

#include "engine/mesh_object.h"
#include "render/beam_instance.h"
#include "tree/beam_colour.h"
#include "tree/layout_rect.h"
#include "tree/node_name.h"

namespace arbolux {

class TreeNode : public MeshObject {
  // The fields are ordered so that none takes padding: the flags, the look
  // and the colour's kind in 4 bytes, two counts, then the 8-byte fields.
 public:
  bool isFile : 1 = false;
  // Folder: its listing could not be opened or broke off (what could be read
  // is below it). File: its status could not be read (size 0).
  bool unreadable : 1 = false;
  // Folder: on another file system, not entered (it has no children).
  bool otherFileSystem : 1 = false;
  // File: a regular file with an execute bit set (a scan file does not tell).
  bool executable : 1 = false;
  // Layout (beamtree/layout).
  bool turnFlag : 1 = false;

 private:
  uint8_t look_ = 0;  // the look drawn (BeamLook::bits)
  // The colour's kind; its red and green are at the end.
  BeamColour::Kind colourKind_ = BeamColour::Kind::none;

 public:
  // Counts of nodes, so 32 bits: a tree of 2^31 nodes would not fit in memory.
  int32_t fileCount = 0;  // files directly inside a folder
  // Folder: the files and the folders at any depth below it; file: 0.
  int32_t filesBelow = 0;

  NodeName name;          // last path component, the system's bytes
  int64_t size = 0;       // kilobytes (1024 bytes), truncated; folders: all files below
  int64_t leafSize = 0;   // kilobytes of the files directly inside (files: size)
  // File: its length; folder: that of all files below.
  int64_t bytes = 0;
  // File: the space it takes on disk, 0 for every name of a hard-linked
  // file but the first in walk order; folder: that of all files below.
  int64_t diskBytes = 0;
  int32_t foldersBelow = 0;  // as filesBelow, folders only (after the 8-byte fields: no gap)

  // Layout (beamtree/layout).
  LayoutRect slotRect;
  LayoutRect beamRect;
  float beamShift = 0.0f;
  float beamRadius = 0.0f;
  float beamLength = 0.0f;

  // Geometry (beamtree/beam_geometry): the beam's own colour.
  BeamColour beamColour() const { return {colourKind_, colourRed_, colourGreen_}; }
  void setBeamColour(const BeamColour& colour) {
    colourKind_ = colour.kind;
    colourRed_ = colour.red;
    colourGreen_ = colour.green;
  }

  // The node is drawn in its colour in its look: one material once its beam
  // is built (a colour given), none before; no textures.
  size_t materialCount() const override;
  Material material(size_t subset) const override;
  BeamLook beamLook() const { return BeamLook::fromBits(look_); }
  // The beam is built: the node is drawn as the cylinder of its radius and
  // length (kept as their values, not as a mesh).
  void setBeamBuilt(bool built) { setKeepsCylinder(built); }

 protected:
  CylinderShape keptCylinder() const override {
    return {beamRadius, beamRadius, beamLength, kBeamSlices, kBeamStacks};
  }

 public:
  void setBeamLook(const BeamLook& look) { look_ = look.bits(); }

 private:
  float colourRed_ = 0.0f, colourGreen_ = 0.0f;
};

// The material of the node's colour in a look (coloured by type, a file's
// kind chooses the colour).
Material beamLookMaterial(const TreeNode& node, const BeamLook& look);

}  // namespace arbolux
