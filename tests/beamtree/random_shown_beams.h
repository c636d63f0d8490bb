#pragma once
// Random trees of beams shown from the arrays: a random scan, its nodes laid
// out and built by the real layout and beam build, then beams with the
// awkward values the pick must treat as the full search does.
#include <random>

#include "tests/beamtree/shown_node_beams.h"
#include "tree/scan_record.h"

namespace arbolux::test {

// About `entries` folders and files of random sizes, now and then a folder
// of a few hundred files.
ScanRecord randomScan(std::mt19937& random, int entries);

// Lays the nodes out and builds their beams, as a load does.
void buildNodeBeams(ShownNodeBeams& beams);

// Gives drawn beams awkward values: zero radius or length, negative sizes, a
// radius below the rounding, an undefined length, huge and undefined world
// boxes, turns, sibling twins (equal distances, one before and one after),
// and beams not drawn whose subtrees still are. Before show().
void spoilBeams(ShownNodeBeams& beams, std::mt19937& random);

}  // namespace arbolux::test
