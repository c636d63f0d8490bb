#pragma once
// The loaded tree as arrays indexed by position, one column a field, in
// pre-order: a folder, then its files (in the reverse of listing order), then
// each of its sub-folders (in listing order) followed by everything below
// it. The files of a folder are thus the fileCount entries right after it,
// and a folder's entries end at end(): the next sub-folder starts there.
// The root is entry 0.
//
// Size budget: 150 bytes an entry with its name, laid out and built. The hot
// columns take 57 bytes an entry (kHotBytes), the name 5 bytes more than its
// own length in the arena, the layout's rectangles 32 (kLayoutBytes, once
// laid out), the beams' cylinders and colours 24 (kBeamBytes, once built);
// what only a few entries have (the identity of hard-linked files) is kept
// in a side table. Keep a new field out of the hot columns unless every walk
// needs it, and count it in these constants (file_tree.cpp checks them).
#include <cstdint>
#include <string_view>
#include <vector>

#include "tree/beam_colour.h"
#include "tree/column.h"
#include "tree/layout_rect.h"
#include "tree/name_arena.h"

namespace arbolux {

class FileTree {
 public:
  using Index = uint32_t;
  static constexpr Index kNone = UINT32_MAX;

  // An entry's marks, in one byte.
  enum Flag : uint8_t {
    kFile = 1,
    // Folder: its listing could not be opened or broke off (what could be
    // read is below it). File: its status could not be read (size 0).
    kUnreadable = 2,
    // Folder: on another file system, not entered (nothing below it).
    kOtherFileSystem = 4,
    // File: a regular file with an execute bit set (a scan file does not tell).
    kExecutable = 8,
    // Folder: its beam is turned the other way from its parent's (the
    // layout's turnFlag).
    kTurned = 16,
  };

  // A hard-linked file's identity: the same under each of its names.
  struct Identity {
    uint64_t dev = 0, ino = 0;
  };

  size_t size() const { return parent_.size(); }
  bool empty() const { return size() == 0; }

  Index parent(Index i) const { return parent_[i]; }  // kNone for the root
  Index end(Index i) const { return end_[i]; }        // one past its last entry below
  Index fileCount(Index i) const { return fileCount_[i]; }
  Index firstSubFolder(Index i) const { return i + 1 + fileCount_[i]; }  // end(i) when none
  bool isFile(Index i) const { return flags_[i] & kFile; }
  bool unreadable(Index i) const { return flags_[i] & kUnreadable; }
  bool otherFileSystem(Index i) const { return flags_[i] & kOtherFileSystem; }
  bool executable(Index i) const { return flags_[i] & kExecutable; }
  std::string_view name(Index i) const;

  // Kilobytes (1024 bytes, truncated per file); a folder's: of all files below.
  int64_t kilobytes(Index i) const { return kilobytes_[i]; }
  // The kilobytes of the files directly inside (a file: its own).
  int64_t leafKilobytes(Index i) const { return leafKilobytes_[i]; }
  // The length; a folder's: that of all files below.
  int64_t bytes(Index i) const { return bytes_[i]; }
  // The space on disk, 0 for every name of a hard-linked file but the first
  // in walk order; a folder's: that of all files below.
  int64_t diskBytes(Index i) const { return diskBytes_[i]; }
  // Folder: the files and the folders at any depth below it; file: 0.
  Index filesBelow(Index i) const { return end_[i] - i - 1 - foldersBelow_[i]; }
  Index foldersBelow(Index i) const { return foldersBelow_[i]; }
  // A file with more than one name: its identity (else none, false).
  bool identity(Index i, Identity* identity) const;

  // The layout's results (beamtree/layout), once made: the slot of the
  // entry and its beam's footprint.
  LayoutRect& slotRect(Index i) { return slot_[i]; }
  LayoutRect& beamRect(Index i) { return beam_[i]; }
  const LayoutRect& slotRect(Index i) const { return slot_[i]; }
  const LayoutRect& beamRect(Index i) const { return beam_[i]; }
  // Room for the layout's results (may throw); the layout sets them all.
  void makeLayoutColumns();
  // Gives that room back, for a tree whose layout was taken elsewhere.
  void dropLayoutColumns();

  // The beams' cylinders and colours (beamtree/file_tree_beams), once built:
  // all 0 and no colour for an entry not built.
  float& beamShift(Index i) { return shift_[i]; }
  float& beamRadius(Index i) { return radius_[i]; }
  float& beamLength(Index i) { return length_[i]; }
  BeamColour& beamColour(Index i) { return colour_[i]; }
  float beamShift(Index i) const { return shift_[i]; }
  float beamRadius(Index i) const { return radius_[i]; }
  float beamLength(Index i) const { return length_[i]; }
  const BeamColour& beamColour(Index i) const { return colour_[i]; }
  bool turned(Index i) const { return flags_[i] & kTurned; }
  void setTurned(Index i, bool turned) {
    flags_[i] = static_cast<uint8_t>(turned ? flags_[i] | kTurned : flags_[i] & ~kTurned);
  }
  // Room for the beams, all unbuilt (may throw).
  void makeBeamColumns();

  // The bytes of the hot columns for one entry, and of the layout's and the
  // beams' columns.
  static constexpr size_t kHotBytes = 4 * sizeof(Index) + 1 + sizeof(const char*) + 4 * 8;
  static constexpr size_t kLayoutBytes = 2 * sizeof(LayoutRect);
  static constexpr size_t kBeamBytes = 3 * sizeof(float) + sizeof(BeamColour);

 private:
  friend class FileTreeBuilder;

  Column<Index> parent_, end_, fileCount_, foldersBelow_;
  Column<uint8_t> flags_;
  Column<const char*> name_;  // in names_, its length in the 4 bytes before it
  Column<int64_t> kilobytes_, leafKilobytes_, bytes_, diskBytes_;
  Column<LayoutRect> slot_, beam_;
  Column<float> shift_, radius_, length_;
  Column<BeamColour> colour_;
  // Sorted by entry: the hard-linked files' identities.
  std::vector<std::pair<Index, Identity>> identities_;
  NameArena names_;
};

}  // namespace arbolux
