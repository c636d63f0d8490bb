#include "tests/beamtree/random_shown_beams.h"

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "beamtree/beam_looks.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "engine/world_box.h"
#include "tree/file_tree_builder.h"

namespace arbolux::test {
namespace {

int below(std::mt19937& random, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}
float uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

int64_t fileBytes(std::mt19937& random) {
  const int64_t rest = below(random, 1024);
  switch (below(random, 4)) {
    case 0:
      return rest;  // under a kilobyte: a segment of no length
    case 1:
      return (1 + below(random, 10)) * 1024 + rest;
    default:
      return static_cast<int64_t>(std::exp(uniform(random, 0.0f, 12.0f))) * 1024 + rest;
  }
}

EntryStat statOf(int64_t bytes) { return EntryStat{bytes, (bytes + 511) / 512 * 512}; }

// A folder of the scan to come: its files and sub-folders.
struct Shape {
  int files = 0;
  std::vector<int> folders;
};

void record(ScanRecorder& recorder, ScanSink::Folder parent, const std::vector<Shape>& shapes,
            int folder, std::mt19937& random) {
  const std::string name = "d" + std::to_string(folder);
  ScanSink::Folder entered = recorder.folderEntered(parent, name, statOf(4096));
  for (int i = 0; i < shapes[folder].files; ++i)
    recorder.file(entered, "f" + std::to_string(i), statOf(fileBytes(random)));
  for (int sub : shapes[folder].folders) record(recorder, entered, shapes, sub, random);
  recorder.folderLeft(entered);
}

Vector4 randomTurn(std::mt19937& random) {
  return {uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f)};
}

}  // namespace

ScanRecord randomScan(std::mt19937& random, int entries) {
  // Breadth first, so that the budget spreads over the levels.
  std::vector<Shape> shapes(1);
  std::deque<std::pair<int, int>> queue{{0, 0}};  // folder, depth
  int made = 1;
  while (!queue.empty() && made < entries) {
    const auto [folder, depth] = queue.front();
    queue.pop_front();
    const int files = below(random, 30) == 0  ? 100 + below(random, 500)
                      : below(random, 5) == 0 ? 0
                                              : below(random, below(random, 6) == 0 ? 40 : 9);
    shapes[folder].files = std::min(files, entries - made);
    made += shapes[folder].files;
    const int folders = depth < 2               ? 2 + below(random, 3)
                        : below(random, 3) == 0 ? 0
                                                : 1 + below(random, 3);
    for (int i = 0; i < folders && made < entries; ++i, ++made) {
      shapes[folder].folders.push_back(static_cast<int>(shapes.size()));
      queue.push_back({static_cast<int>(shapes.size()), depth + 1});
      shapes.emplace_back();
    }
  }
  ScanRecord scan;
  ScanRecorder recorder(&scan);
  record(recorder, nullptr, shapes, 0, random);
  return scan;
}

std::unique_ptr<PickedBeams> builtBeams(const ScanRecord& scan) {
  auto beams = std::make_unique<PickedBeams>();
  FileTreeBuilder builder;
  ScanPlayer(builder).play(scan);
  Column<FileTree::Index> arrival;
  beams->tree = builder.finish(&arrival);
  FileTree& tree = beams->tree;
  tree.makeLayoutColumns();
  layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
  buildBeams(tree);
  beams->shown = makeShownBeams(tree, 0, arrival, beamLookMaterials());
  if (beams->shown.list.size() == 0) return nullptr;
  return beams;
}

void spoilBeams(PickedBeams& beams, std::mt19937& random) {
  const FileTree& tree = beams.tree;
  ShownBeams& shown = beams.shown;
  const auto drawn = [&](FileTree::Index i) { return shown.beamOf(i) != ShownBeams::kNoBeam; };
  std::vector<FileTree::Index> drawnEntries;
  std::vector<FileTree::Index> folders;  // with two drawn files or more
  for (FileTree::Index i = 0; i < tree.size(); ++i) {
    if (drawn(i)) drawnEntries.push_back(i);
    if (!tree.isFile(i) && tree.fileCount(i) >= 2 && drawn(i + 1) && drawn(i + 2))
      folders.push_back(i);
  }
  if (drawnEntries.empty()) return;
  // The instances are changed in a copy, which becomes the list again with
  // the nesting it had.
  std::vector<BeamInstance> instances = shown.list.beams();
  std::vector<uint32_t> parents, open;
  for (uint32_t b = 0; b < shown.list.size(); ++b) {
    while (!open.empty() && shown.list.end(open.back()) <= b) open.pop_back();
    parents.push_back(open.empty() ? BeamList::kNoParent : open.back());
    open.push_back(b);
  }
  const BeamMaterials materials = beamLookMaterials();
  const auto any = [&] {
    return drawnEntries[below(random, static_cast<int>(drawnEntries.size()))];
  };
  const auto instanceOf = [&](FileTree::Index i) -> BeamInstance& {
    return instances[shown.beamOf(i)];
  };
  // The beam's cylinder under another world matrix, of another radius and length.
  const auto reshape = [&](FileTree::Index i, const Matrix4& world, float radius, float length) {
    BeamInstance& beam = instanceOf(i);
    makeBeamInstance(world, beamMaterialOf(beam, materials), radius, length, materials, &beam);
  };
  const auto turn = [&](FileTree::Index i) {
    const BeamInstance& beam = instanceOf(i);
    const Vector4 r = randomTurn(random);
    const Matrix4 turned = matrixRotationQuaternion(quaternionRotationYawPitchRoll(r.y, r.x, r.z)) *
                           beamWorld(beam);
    reshape(i, turned, beam.radius, beam.length);
  };
  // A world box made from a local box under the beam's world matrix.
  const auto box = [&](FileTree::Index i, const Vector4& lo, const Vector4& hi) {
    Vector4 worldLo, worldHi;
    exactWorldBoxOf(lo, hi, beamWorld(instanceOf(i)), &worldLo, &worldHi);
    beams.setBox(i, worldLo, worldHi);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();

  instanceOf(any()).radius = 0.0f;
  instanceOf(any()).length = 0.0f;
  const FileTree::Index negative = any();
  instanceOf(negative).radius = -0.3f;
  instanceOf(negative).length = -2.0f;
  turn(negative);
  instanceOf(any()).radius = 1e-6f;  // thinner than the rounding
  instanceOf(any()).length = nan;    // no defined length: met end-on only
  box(any(), Vector4(-600, -600, -600), Vector4(600, 600, 600));  // a diagonal over 1000
  const FileTree::Index undefined = any();
  box(undefined, Vector4(nan, 0, 0), Vector4(1, 1, 1));
  for (int i = 0; i < 4; ++i) turn(any());

  // Twins: sibling files in the same place with the same cylinder and box,
  // so at the same distance; the copy now before, now after the original.
  std::vector<std::pair<FileTree::Index, FileTree::Index>> twins;
  for (int i = 0; i < 6 && !folders.empty(); ++i) {
    const FileTree::Index folder = folders[below(random, static_cast<int>(folders.size()))];
    const auto files = static_cast<int>(tree.fileCount(folder));
    const int a = below(random, files);
    const int b = (a + 1 + below(random, files - 1)) % files;
    const FileTree::Index original = folder + 1 + a, twin = folder + 1 + b;
    if (!drawn(original) || !drawn(twin)) continue;
    const BeamInstance& copied = instanceOf(original);
    reshape(twin, beamWorld(copied), copied.radius, copied.length);
    twins.push_back({original, twin});
  }
  shown.list.build(std::move(instances), std::move(parents));
  for (const auto& [original, twin] : twins) {
    Vector4 lo, hi;
    if (beams.worldBox()(original, &lo, &hi)) beams.setBox(twin, lo, hi);
  }
  // Not drawn: no beam (its instance stays in the list, unused); what lies
  // below still has one.
  for (int i = 0; i < 2; ++i) shown.beamOfEntry[any()] = ShownBeams::kNoBeam;
}

}  // namespace arbolux::test
