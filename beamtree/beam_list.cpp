/*
 * Turns a list of scene objects, or ready-made instances, into a flat array of cylinder instances
 * with their nesting beside it. Scene objects are checked one by one, and a single one that
 * instances cannot reproduce fails the build and leaves the list empty. Both ways in then meet in
 * nestBeams, which finds where each subtree ends, unites the boxes and joins neighbouring leaves
 * in line into runs. Later, dropInstances can split the instances into cores and looks and free
 * the full array, while the runs' own instances stay.
 */
#include "beamtree/beam_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/mapped_memory.h"
#include "engine/mesh_object.h"
#include "engine/renderer.h"
#include "render/mesh.h"

namespace arbolux {

namespace {

constexpr uint32_t kNone = BeamList::kNoParent;

// Which of the materials m is (a file's: apart from its colour); none when
// instances cannot carry it.
uint32_t folderMaterialOf(const Material& m, const BeamMaterials& materials) {
  for (size_t i = 0; i < materials.folders.size(); ++i)
    if (m == materials.folders[i]) return static_cast<uint32_t>(i);
  return kNone;
}

uint32_t fileMaterialOf(const Material& m, const BeamMaterials& materials) {
  // An instance look holds one colour and a material index, so ambient must equal diffuse and
  // alpha must be 1. The negated comparison refuses a NaN red as well as a negative one, which is
  // kept for folders.
  if (!(m.diffuse.r >= 0.0f) || m.diffuse.a != 1.0f || !(m.ambient == m.diffuse)) return kNone;
  for (size_t i = 0; i < materials.files.size(); ++i) {
    const Material& file = materials.files[i];
    if (m.specular == file.specular && m.emissive == file.emissive && m.power == file.power)
      return static_cast<uint32_t>(i);
  }
  return kNone;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // The comparison is of bits: 0.0 and -0.0 differ, and equal NaN patterns match. Empty vectors
  // skip memcmp, as their data may be null.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The instance of a cylinder object as its renderer would draw it; false
// when instances cannot draw it so.
bool instanceOf(const MeshObject& object, const BeamMaterials& materials, BeamInstance* beam) {
  CylinderShape cylinder;
  if (!object.cylinderShape(&cylinder) || object.materialCount() != 1) return false;
  if (object.texture(0)) return false;
  // An instance has one radius and no tessellation of its own, so a cone or a differently divided
  // cylinder cannot be shown by it.
  if (cylinder.slices != kBeamSlices || cylinder.stacks != kBeamStacks || cylinder.radius1 != cylinder.radius2)
    return false;
  return makeBeamInstance(object.world, object.material(0), cylinder.radius1, cylinder.length,
                          materials, beam);
}

}  // namespace

bool makeBeamInstance(const Matrix4& w, const Material& m, float radius, float length,
                      const BeamMaterials& materials, BeamInstance* beam) {
  // Only three columns of the matrix are stored, so the fourth must be exactly (0, 0, 0, 1) for
  // beamWorld to restore it.
  if (w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f || w.m[3][3] != 1.0f)
    return false;
  if (!setBeamMaterial(m, materials, beam)) return false;
  // Stored transposed: world[c] is column c of the matrix, which puts the translation in
  // world[c][3].
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) beam->world[c][r] = w.m[r][c];
  beam->radius = radius;
  beam->length = length;
  return true;
}

bool lookOfMaterial(const Material& m, const BeamMaterials& materials, InstanceLook* look) {
  // Folder and file indices count in separate lists, and the sign of red tells which is meant: -1
  // for a folder, 0 or more for a file. Folders are tried first, so a material that fits both
  // counts as a folder's.
  if (const uint32_t folder = folderMaterialOf(m, materials); folder != kNone) {
    *look = {-1.0f, 0.0f, 0.0f, folder};
  } else if (const uint32_t file = fileMaterialOf(m, materials); file != kNone) {
    *look = {m.diffuse.r, m.diffuse.g, m.diffuse.b, file};
  } else {
    return false;
  }
  return true;
}

bool setBeamMaterial(const Material& m, const BeamMaterials& materials, BeamInstance* beam) {
  InstanceLook look;
  if (!lookOfMaterial(m, materials, &look)) return false;
  setLook(look, beam);
  return true;
}

Matrix4 beamWorld(const BeamInstance& beam) {
  Matrix4 w;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) w.m[r][c] = beam.world[c][r];
  return w;  // column 3 stays (0, 0, 0, 1)
}

bool beamBox(const BeamInstance& beam, float lo[3], float hi[3]) {
  // The half extent on each world axis is the sum of the absolute contributions of the three local
  // half sizes. Unrotated, radius 1 and length 10 reach 1, 1 and 5 from the centre. Under rotation
  // the box encloses the cylinder's own bounding box and can be larger than the cylinder needs.
  const float r = beam.radius, h = 0.5f * beam.length;
  bool finite = true;
  for (int k = 0; k < 3; ++k) {
    // Row j of the world matrix is (world[0][j], world[1][j], world[2][j]).
    const float e = std::fabs(r * beam.world[k][0]) + std::fabs(r * beam.world[k][1]) +
                    std::fabs(h * beam.world[k][2]);
    lo[k] = beam.world[k][3] - e;
    hi[k] = beam.world[k][3] + e;
    finite = finite && std::isfinite(lo[k]) && std::isfinite(hi[k]);
  }
  return finite;
}

void BeamList::clear() {
  beams_.clear();
  count_ = 0;
  cores_.clear();
  cores_.shrink_to_fit();
  looks_.clear();
  looks_.shrink_to_fit();
  nodes_.clear();
  runs_.clear();
  runBeams_.clear();
  beams_.shrink_to_fit();
  nodes_.shrink_to_fit();
  runs_.shrink_to_fit();
  runBeams_.shrink_to_fit();
  nested_ = false;
}

void BeamList::dropInstances(const HandOver& handOver) {
  if (!hasInstances()) return;
  constexpr size_t kPart = 65536;
  // The cores of the beams come first and that of run r at count_ + r. The looks cover the beams
  // only, since those of the runs can still be read from runBeams_.
  cores_.resize(instances());
  looks_.resize(count_);
  for (size_t first = 0; first < count_; first += kPart) {
    const size_t n = std::min(kPart, count_ - first);
    // The callback gets each part while its instances are intact, with its first index and count.
    // It must not keep the pointer, because the array is freed before this method returns.
    if (handOver) handOver(&beams_[first], first, n);
    for (size_t i = first; i < first + n; ++i) {
      cores_[i] = coreOf(beams_[i]);
      looks_[i] = lookOf(beams_[i]);
    }
    releasePages(&beams_[first], n * sizeof(BeamInstance));
  }
  for (size_t r = 0; r < runBeams_.size(); ++r) cores_[count_ + r] = coreOf(runBeams_[r]);
  // Swapping with an empty vector gives up the capacity, which clear() would keep.
  std::vector<BeamInstance>().swap(beams_);
}

std::vector<InstanceLook> BeamList::runLooks() const {
  std::vector<InstanceLook> looks(runBeams_.size());
  for (size_t r = 0; r < looks.size(); ++r) looks[r] = lookOf(runBeams_[r]);
  return looks;
}

bool BeamList::bitwiseEqual(const BeamList& other) const {
  return count_ == other.count_ && nested_ == other.nested_ && sameBytes(beams_, other.beams_) &&
         sameBytes(cores_, other.cores_) && sameBytes(looks_, other.looks_) &&
         sameBytes(nodes_, other.nodes_) &&
         sameBytes(runs_, other.runs_) && sameBytes(runBeams_, other.runBeams_);
}

// Counts capacity, not size, so reserved but unused room is included.
size_t BeamList::memoryBytes() const {
  return (beams_.capacity() + runBeams_.capacity()) * sizeof(BeamInstance) +
         cores_.capacity() * sizeof(Core) + looks_.capacity() * sizeof(InstanceLook) +
         nodes_.capacity() * sizeof(Node) + runs_.capacity() * sizeof(Run);
}

// Adds exactly one element to beamOfEntry whenever it returns true, so that the vector stays
// indexed like the list. False means the entry needs its own renderer, and the caller then
// abandons the whole build.
bool BeamList::takeEntry(SceneObject* entry, const BeamMaterials& materials,
                         std::vector<uint32_t>* beamOfEntry) {
  const Renderer* renderer = entry->rendererPointer();
  const SceneObject* object = objectDrawnFor(entry);
  const MeshObject* meshObject = object ? object->asMeshObject() : nullptr;
  if (!meshObject || !dynamic_cast<const MeshRenderer*>(renderer)) return false;
  if (!meshObject->isMeshReady() || !meshObject->hasMesh()) {
    beamOfEntry->push_back(kNone);  // its renderer draws nothing
    return true;
  }
  BeamInstance beam;
  if (!instanceOf(*meshObject, materials, &beam)) return false;
  beamOfEntry->push_back(static_cast<uint32_t>(beams_.size()));
  beams_.push_back(beam);
  return true;
}

bool BeamList::build(const std::vector<SceneObject*>& list, const BeamMaterials& materials) {
  clear();
  std::vector<uint32_t> beamOfEntry;
  beamOfEntry.reserve(list.size());
  // Reserved exactly: no second copy of the instances at the peak.
  size_t ready = 0;
  for (SceneObject* entry : list) {
    const SceneObject* object = objectDrawnFor(entry);
    const MeshObject* meshObject = object ? object->asMeshObject() : nullptr;
    // The same readiness test as in takeEntry, so the count matches the instances it appends.
    ready += meshObject && meshObject->isMeshReady() && meshObject->hasMesh();
  }
  beams_.reserve(ready);
  for (SceneObject* entry : list) {
    if (!takeEntry(entry, materials, &beamOfEntry)) {
      clear();
      return false;
    }
  }
  // Kept apart from beams_.size() because the count must outlast dropInstances, which empties that
  // array.
  count_ = beams_.size();
  nest(list, beamOfEntry);
  return true;
}

// parents needs one element per beam, the index of its parent or kNoParent. It is taken by value
// because nestBeams may overwrite it.
void BeamList::build(std::vector<BeamInstance> beams, std::vector<uint32_t> parents) {
  clear();
  beams_ = std::move(beams);
  count_ = beams_.size();
  nestBeams(parents);
}

// The nearest ancestor with a beam, by the list slots of the mesh objects.
void BeamList::nest(const std::vector<SceneObject*>& list,
                    const std::vector<uint32_t>& beamOfEntry) {
  std::vector<uint32_t> parents(beams_.size(), kNone);
  for (size_t e = 0; e < list.size(); ++e) {
    const uint32_t beam = beamOfEntry[e];
    if (beam == kNone) continue;
    uint32_t parent = kNone;
    const SceneObject* at = objectDrawnFor(list[e])->getParent();
    // An ancestor without a beam leaves parent at kNone, so the search goes on upwards. It ends
    // after kParentLookUp steps, and a beam that found none by then counts as a root.
    for (int up = 0; at && up < kParentLookUp && parent == kNone; ++up, at = at->getParent()) {
      const MeshObject* m = at->asMeshObject();
      const uint32_t slot = m ? m->listSlot() : kNone;
      // A slot is believed only if this list holds that very ancestor there. kNone fails the range
      // test too.
      if (slot < list.size() && objectDrawnFor(list[slot]) == at) parent = beamOfEntry[slot];
    }
    parents[beam] = parent;
  }
  nestBeams(parents);
}

// The ends of the subtrees on a stack of the open ones, which finds any beam
// out of pre-order; then the boxes and the runs.
void BeamList::nestBeams(std::vector<uint32_t>& parents) {
  nodes_.assign(beams_.size(), Node{});
  std::vector<uint32_t> open;
  nested_ = true;
  for (uint32_t beam = 0; beam < beams_.size(); ++beam) {
    const uint32_t parent = parents[beam];
    // Whatever is open below the parent ends here. With parents none, 0, 1, 0, beam 3 closes beams
    // 2 and 1 at 3, and the ends become 4, 3, 3, 4. A root matches no open beam and so closes them
    // all.
    while (!open.empty() && open.back() != parent) {
      nodes_[open.back()].end = beam;
      open.pop_back();
    }
    // The named parent was not open: it was closed earlier or has not come yet, so the order is no
    // pre-order.
    if (parent != kNone && open.empty()) nested_ = false;
    open.push_back(beam);
  }
  for (uint32_t beam : open) nodes_[beam].end = static_cast<uint32_t>(beams_.size());
  // Without pre-order a subtree is no index range, so each beam becomes a leaf of its own and its
  // box stays its own.
  if (!nested_) {
    for (uint32_t i = 0; i < beams_.size(); ++i) {
      nodes_[i].end = i + 1;
      parents[i] = kNone;
    }
  }
  // The passes below rely on the ends and on parents as possibly reset above, so they come last.
  closeBoxes(parents);
  findRuns(parents);
}

// Beam i + 1 lies on from beam i: both leaves of the same parent, of the same
// radius and orientation, its centre on i's axis no further than their half
// lengths apart.
bool BeamList::continuesRun(uint32_t i, const std::vector<uint32_t>& parents) const {
  const BeamInstance& a = beams_[i];
  const BeamInstance& b = beams_[i + 1];
  // A leaf's subtree ends right after itself, which is what the two end tests check.
  if (nodes_[i].end != i + 1 || nodes_[i + 1].end != i + 2 || parents[i] != parents[i + 1] ||
      a.radius != b.radius)
    return false;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      if (a.world[c][r] != b.world[c][r]) return false;
  // The third row of the world matrix is the direction the cylinder's length takes in the world.
  // Doubles keep small offsets between far-off centres from being lost.
  const double axis[3] = {a.world[0][2], a.world[1][2], a.world[2][2]};
  const double axisLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // Refuses a NaN length as well as zero, before the divisions by it.
  if (!(axisLength > 0)) return false;
  double d[3], along = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = static_cast<double>(b.world[k][3]) - a.world[k][3];
    along += d[k] * axis[k] / axisLength;
  }
  double across2 = 0;
  // What remains of the offset without its part along the axis is the sideways distance.
  for (int k = 0; k < 3; ++k) {
    const double e = d[k] - along * axis[k] / axisLength;
    across2 += e * e;
  }
  // Centres are rounded to floats: a slack of their rounding.
  const double slack = 1e-5 * (1.0 + std::fabs(a.world[0][3]) + std::fabs(a.world[1][3]) +
                               std::fabs(a.world[2][3]));
  // Lengths 4 and 6 give a reach of 5, the distance between the centres when the two just touch
  // end to end. Overlapping beams are nearer and pass as well.
  const double reach = 0.5 * (static_cast<double>(a.length) + b.length);
  return std::sqrt(across2) <= 1e-4 * (reach + a.radius) + slack &&
         std::fabs(along) <= reach * (1 + 1e-3) + slack;
}

void BeamList::findRuns(const std::vector<uint32_t>& parents) {
  const uint32_t n = static_cast<uint32_t>(beams_.size());
  for (uint32_t first = 0; first < n;) {
    uint32_t end = first + 1;
    while (end < n && continuesRun(end - 1, parents)) ++end;
    // A beam with no neighbour in line gets no run. The search resumes at end, so runs never share
    // a beam and stand in ascending order.
    if (end - first >= 2) addRun(first, end);
    first = end;
  }
}

// A run holds a copy of one file's look, so this has to follow a change to the beams' looks. The
// runs' shape and extent are left alone.
void BeamList::lookChanged() {
  for (size_t r = 0; r < runs_.size(); ++r) copyLongestLook(runs_[r], &runBeams_[r]);
}

// The run's instance in the colour and material of its longest file (the first of them).
void BeamList::copyLongestLook(const Run& run, BeamInstance* instance) const {
  // The strict comparison keeps the earlier of equally long files.
  uint32_t longest = run.first;
  for (uint32_t i = run.first; i < run.end; ++i)
    if (core(i).length > core(longest).length) longest = i;
  arbolux::setLook(look(longest), instance);
}

// The cylinder from the first end of the run to the last along their axis.
void BeamList::addRun(uint32_t first, uint32_t end) {
  const BeamInstance& a = beams_[first];
  double axis[3] = {a.world[0][2], a.world[1][2], a.world[2][2]};
  const double axisLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // Not a division by zero: continuesRun has already refused such an axis for the first pair of
  // the run.
  for (double& v : axis) v /= axisLength;
  double low = INFINITY, high = -INFINITY;
  // Positions are measured from the first beam's centre. On a unit axis, lengths 4 and 6 with
  // centres 5 apart span -2 to 8, so the joint cylinder has length 10 and its centre lies 3
  // further on.
  for (uint32_t i = first; i < end; ++i) {
    const BeamInstance& b = beams_[i];
    double t = 0;
    for (int k = 0; k < 3; ++k) t += (static_cast<double>(b.world[k][3]) - a.world[k][3]) * axis[k];
    low = std::min(low, t - 0.5 * b.length);
    high = std::max(high, t + 0.5 * b.length);
  }
  // Radius and orientation can come from the first beam because continuesRun demands that they be
  // equal throughout.
  BeamInstance run = a;
  for (int k = 0; k < 3; ++k)
    run.world[k][3] = static_cast<float>(a.world[k][3] + 0.5 * (low + high) * axis[k]);
  run.length = static_cast<float>((high - low) / axisLength);
  copyLongestLook({first, end}, &run);
  runs_.push_back({first, end});
  runBeams_.push_back(run);
}

// Children come after their parents, so one backward pass unites the boxes.
void BeamList::closeBoxes(const std::vector<uint32_t>& parents) {
  for (size_t i = 0; i < beams_.size(); ++i) {
    Node& node = nodes_[i];
    // A box that is not finite is replaced by an inverted one, which stands for empty: united with
    // any other, it leaves that one unchanged. A parent in this state still takes on the boxes of
    // its children.
    if (!beamBox(beams_[i], node.lo, node.hi)) {
      for (int k = 0; k < 3; ++k) {
        node.lo[k] = INFINITY;
        node.hi[k] = -INFINITY;
      }
    }
  }
  // Going backwards, a beam's box already holds its whole subtree when it is added to the
  // parent's.
  for (size_t i = beams_.size(); i-- > 0;) {
    const uint32_t parent = parents[i];
    // Roots have nowhere to pass their box, and an inverted one has nothing to add.
    if (parent == kNone || nodes_[i].lo[0] > nodes_[i].hi[0]) continue;
    for (int k = 0; k < 3; ++k) {
      nodes_[parent].lo[k] = std::fmin(nodes_[parent].lo[k], nodes_[i].lo[k]);
      nodes_[parent].hi[k] = std::fmax(nodes_[parent].hi[k], nodes_[i].hi[k]);
    }
  }
}

}  // namespace arbolux
