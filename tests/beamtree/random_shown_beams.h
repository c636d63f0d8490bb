#pragma once
// Random trees of beams shown from the arrays: a random scan laid out and
// built by the real layout and beam build, its beams made as a load makes
// them; then beams with the awkward values the pick must treat as the full
// search does.
#include <memory>
#include <random>

#include "tests/beamtree/picked_beams.h"
#include "tree/scan_record.h"

namespace arbolux::test {

// About `entries` folders and files of random sizes, now and then a folder
// of a few hundred files.
ScanRecord randomScan(std::mt19937& random, int entries);

// The scan laid out and built, its root shown, as a load does; null when
// the beams could not all be made as instances.
std::unique_ptr<PickedBeams> builtBeams(const ScanRecord& scan);

// Gives drawn beams awkward values: zero radius or length, negative sizes, a
// radius below the rounding, an undefined length, huge and undefined world
// boxes, turns, sibling twins (equal distances, one before and one after),
// and beams not drawn whose subtrees still are.
void spoilBeams(PickedBeams& beams, std::mt19937& random);

}  // namespace arbolux::test
