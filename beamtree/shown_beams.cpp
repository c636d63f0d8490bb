#include "beamtree/shown_beams.h"

#include <algorithm>
#include <stdexcept>

#include "beamtree/beam_materials.h"
#include "beamtree/built_folders.h"
#include "beamtree/shown_beam_world.h"
#include "engine/world_box.h"
#include "render/beam_instance.h"
#include "render/mesh.h"

namespace arbolux {

namespace {

using Index = FileTree::Index;

// Marks a drawn entry until the beams are numbered in arrival order.
constexpr uint32_t kDrawn = ShownBeams::kNoBeam - 1;

// Numbers the drawn entries of top's subtree in the order of arrival.
void numberBeams(const FileTree& t, Index top, const Column<Index>& arrival, ShownBeams& shown) {
  shown.beamOfEntry.resize(t.size(), ShownBeams::kNoBeam);
  size_t count = 0;
  for (Index i = top; i < t.end(top); ++i) {
    if (!entryDrawn(t, i)) continue;
    shown.beamOfEntry[i] = kDrawn;
    ++count;
  }
  shown.entryOfBeam.reserve(count);
  for (size_t k = 0; k < arrival.size(); ++k) {
    const Index i = arrival[k];
    if (shown.beamOfEntry[i] != kDrawn) continue;
    shown.beamOfEntry[i] = static_cast<uint32_t>(shown.entryOfBeam.size());
    shown.entryOfBeam.push_back(i);
  }
}

// The nearest beam above i, as the list finds it among a scene's objects
// (through up to kParentLookUp entries without one): above top there is none.
uint32_t parentBeam(const ShownBeams& shown, const FileTree& t, Index i) {
  if (i == shown.top) return BeamList::kNoParent;
  Index at = t.parent(i);
  for (int up = 0; up < BeamList::kParentLookUp; ++up, at = t.parent(at)) {
    if (shown.beamOfEntry[at] != ShownBeams::kNoBeam) return shown.beamOfEntry[at];
    if (at == shown.top) break;
  }
  return BeamList::kNoParent;
}

// The plain look's material of the entry's colour (by type or not, a file's
// name chooses nothing in it).
Material plainMaterial(const FileTree& t, Index i) {
  return beamLookMaterial(t.beamColour(i), BeamLook{}, t.isFile(i), {}, false);
}

}  // namespace

ShownBeams makeShownBeams(const FileTree& t, Index top, const Column<Index>& arrival,
                          const BeamMaterials& materials) {
  ShownBeams shown;
  if (top >= t.size() || t.isFile(top)) return shown;
  if (arrival.size() != t.size())
    throw std::invalid_argument("makeShownBeams: arrival of another tree");
  shown.top = top;
  numberBeams(t, top, arrival, shown);
  std::vector<BeamInstance> beams(shown.entryOfBeam.size());
  std::vector<uint32_t> parents(beams.size(), BeamList::kNoParent);
  bool made = true;
  auto take = [&](Index i, const Matrix4& world) {
    const uint32_t b = shown.beamOfEntry[i];
    if (b == ShownBeams::kNoBeam) return;
    made = made && makeBeamInstance(world, plainMaterial(t, i), t.beamRadius(i), t.beamLength(i),
                                    materials, &beams[b]);
    parents[b] = parentBeam(shown, t, i);
  };
  // The world matrices of the folders whose entries are being placed.
  struct Open {
    Index folder;
    Matrix4 world;
  };
  std::vector<Open> open;
  forEachBuiltFolder(t, top, [&](Index i, bool alongX, bool below) {
    while (below && open.back().folder != t.parent(i)) open.pop_back();
    Open placed{i, {}};
    placeEntry(t, top, i, alongX, below ? open.back().world : Matrix4::identity(), &placed.world);
    take(i, placed.world);
    Matrix4 fileWorld;
    for (Index f = i + 1; f < t.firstSubFolder(i); ++f) {
      placeEntry(t, top, f, alongX, placed.world, &fileWorld);
      take(f, fileWorld);
    }
    open.push_back(placed);
  });
  // A material no instance carries: no beams at all, as BeamList::build
  // makes none of a render list that holds one.
  if (!made) {
    ShownBeams none;
    none.top = top;
    none.beamOfEntry.resize(t.size(), ShownBeams::kNoBeam);
    return none;
  }
  shown.list.build(std::move(beams), std::move(parents));
  return shown;
}

namespace {

// The box around entry i's cylinder mesh under its world matrix: the eight
// corners' (exact) or the two corners' (provisional).
bool boxOfBeam(const ShownBeams& shown, const FileTree& t, Index i, bool exact, Vector4* lo,
               Vector4* hi) {
  const uint32_t b = shown.beamOf(i);
  if (b == ShownBeams::kNoBeam) return false;
  const float radius = t.beamRadius(i);
  Vector3 localLo, localHi;
  cylinderBoundingBox({radius, radius, t.beamLength(i), kBeamSlices, kBeamStacks}, &localLo,
                      &localHi);
  const Matrix4 world = shownBeamWorld(shown, t, i);
  if (exact)
    exactWorldBoxOf(Vector4(localLo), Vector4(localHi), world, lo, hi);
  else
    provisionalWorldBoxOf(Vector4(localLo), Vector4(localHi), world, lo, hi);
  *lo = Vector4(lo->x, lo->y, lo->z);  // points, as the scene keeps them
  *hi = Vector4(hi->x, hi->y, hi->z);
  return true;
}

}  // namespace

Matrix4 shownBeamWorld(const ShownBeams& shown, const FileTree& t, Index i) {
  const uint32_t b = shown.beamOf(i);
  return b != ShownBeams::kNoBeam && shown.list.hasInstances() ? beamWorld(shown.list.beam(b))
                                                               : entryWorld(t, shown.top, i);
}

bool beamWorldBox(const ShownBeams& shown, const FileTree& t, Index i, Vector4* lo, Vector4* hi) {
  return boxOfBeam(shown, t, i, onBoundsPath(t, shown.top, i), lo, hi);
}

bool drawnWorldBox(const ShownBeams& shown, const FileTree& t, Index folder, Vector4* lo,
                   Vector4* hi) {
  if (folder >= t.size()) return false;
  bool any = false;
  for (Index i = folder; i < t.end(folder); ++i) {
    Vector4 a, b;
    if (!boxOfBeam(shown, t, i, true, &a, &b)) continue;
    if (!any) {
      *lo = a;
      *hi = b;
      any = true;
      continue;
    }
    *lo = Vector4(std::min(lo->x, a.x), std::min(lo->y, a.y), std::min(lo->z, a.z));
    *hi = Vector4(std::max(hi->x, b.x), std::max(hi->y, b.y), std::max(hi->z, b.z));
  }
  return any;
}

}  // namespace arbolux
