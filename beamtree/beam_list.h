#pragma once
// The beams of a render list as retained data: one instance per drawn
// cylinder, in the list's order, with the nesting of the objects. The
// objects of a beam tree join the scene in pre-order, so the beams below any
// beam (its subtree) are the contiguous range [i + 1, end(i)), and each beam
// keeps a box around every cylinder of its subtree: a frame can leave out or
// collapse a whole subtree in one step.
#include <cstdint>
#include <functional>
#include <vector>

#include "math/matrix.h"
#include "render/beam_instance.h"
#include "render/render_types.h"

namespace arbolux {

class SceneObject;

class BeamList {
 public:
  // Makes the beams of a regular render list (each entry drawing its own
  // object). False, leaving the list empty, when an entry is not drawn by
  // a mesh renderer as a lit cylinder of 16 slices and 2 stacks, with equal
  // radii, one material of the kinds in materials and no texture, under a
  // world matrix whose last column is (0, 0, 0, 1): only then do instances
  // draw what the renderers would. Entries whose mesh is not ready draw
  // nothing and have no beam. When the nesting is not a pre-order of the
  // list, every beam is a subtree of its own.
  bool build(const std::vector<SceneObject*>& list, const BeamMaterials& materials);
  // A beam's parent is the nearest of its ancestors with a beam, looked for
  // through ancestors without one (folders whose cylinder has no length) up
  // to kParentLookUp of them.
  static constexpr uint32_t kNoParent = UINT32_MAX;
  static constexpr int kParentLookUp = 64;
  // Makes the list of the beams given in draw order, parents[b] the parent
  // of beam b (kNoParent: none), with what build makes of a render list of
  // them: the same nesting, boxes, runs and cores.
  void build(std::vector<BeamInstance> beams, std::vector<uint32_t> parents);
  void clear();

  size_t size() const { return count_; }
  // The beams' whole instances, until dropInstances (once the device holds
  // them; a build makes them again). Their looks and what frames read of
  // them stay.
  bool hasInstances() const { return beams_.size() == count_; }
  // Drops them; handOver (if any) is given them first, a part at a time,
  // each part's memory given back before the next: the list and whoever
  // takes them never hold two copies of them all.
  using HandOver = std::function<void(const BeamInstance* beams, size_t first, size_t count)>;
  void dropInstances(const HandOver& handOver = {});
  const std::vector<BeamInstance>& beams() const { return beams_; }
  const BeamInstance& beam(uint32_t i) const { return beams_[i]; }
  // The look of an instance (beams, then runs), with or without the instances.
  InstanceLook look(uint32_t i) const {
    return i >= count_ ? lookOf(runBeams_[i - count_]) : hasInstances() ? lookOf(beams_[i]) : looks_[i];
  }
  // A change of a beam's look; then lookChanged, which gives every run the
  // look of its longest file again.
  void setLook(uint32_t i, const InstanceLook& look) {
    if (hasInstances())
      arbolux::setLook(look, &beams_[i]);
    else
      looks_[i] = look;
  }
  void lookChanged();
  // The beams' looks once the instances are dropped (else empty), and the runs'.
  const std::vector<InstanceLook>& looks() const { return looks_; }
  std::vector<InstanceLook> runLooks() const;
  // What a frame reads of an instance (beams, then runs): its centre, radius
  // and length, 20 of its 72 bytes; read off the instances while the list
  // has them, else kept on their own when they are dropped.
  struct Core {
    float centre[3];
    float radius, length;
  };
  static Core coreOf(const BeamInstance& beam) {
    return {{beam.world[0][3], beam.world[1][3], beam.world[2][3]}, beam.radius, beam.length};
  }
  Core core(uint32_t i) const { return cores_.empty() ? coreOf(instance(i)) : cores_[i]; }
  // One past the last beam of i's subtree.
  uint32_t end(uint32_t i) const { return nodes_[i].end; }
  // The box around the cylinders of i's subtree (lo[0] > hi[0]: none finite).
  const float* boxLo(uint32_t i) const { return nodes_[i].lo; }
  const float* boxHi(uint32_t i) const { return nodes_[i].hi; }
  bool nested() const { return nested_; }  // false: every beam a subtree of its own
  size_t memoryBytes() const;
  // The same instances, nesting, boxes, runs and cores, bit for bit.
  bool bitwiseEqual(const BeamList& other) const;

  // Runs of files: consecutive leaves of one parent, of one radius and
  // orientation, end to end along their common axis (a folder's files on its
  // beam). Each has an instance of its own, after the beams (instance
  // size() + its index): one cylinder over the whole run, in the colour of
  // its longest file, for frames that cannot tell the files apart.
  struct Run {
    uint32_t first, end;  // its beams
  };
  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<BeamInstance>& runBeams() const { return runBeams_; }
  // Beams, then runs (a beam's only while hasInstances).
  size_t instances() const { return count_ + runBeams_.size(); }
  const BeamInstance& instance(uint32_t i) const {
    return i < count_ ? beams_[i] : runBeams_[i - count_];
  }

 private:
  struct Node {
    float lo[3], hi[3];
    uint32_t end;
  };
  bool takeEntry(SceneObject* entry, const BeamMaterials& materials,
                 std::vector<uint32_t>* beamOfEntry);
  void nest(const std::vector<SceneObject*>& list, const std::vector<uint32_t>& beamOfEntry);
  void nestBeams(std::vector<uint32_t>& parents);
  void closeBoxes(const std::vector<uint32_t>& parents);
  void findRuns(const std::vector<uint32_t>& parents);
  bool continuesRun(uint32_t i, const std::vector<uint32_t>& parents) const;
  void addRun(uint32_t first, uint32_t end);
  void copyLongestLook(const Run& run, BeamInstance* instance) const;

  std::vector<BeamInstance> beams_;
  size_t count_ = 0;  // beams, with or without their instances
  std::vector<Core> cores_;
  std::vector<InstanceLook> looks_;
  std::vector<Node> nodes_;
  std::vector<Run> runs_;
  std::vector<BeamInstance> runBeams_;
  bool nested_ = false;
};

// The box around a beam's cylinder (its eight corners), in world space;
// false when it is not finite.
bool beamBox(const BeamInstance& beam, float lo[3], float hi[3]);

// The instance of a cylinder of radius and length drawn under world in
// material m; false when no instance draws it so: world's last column is not
// (0, 0, 0, 1), or m is none of the folder materials and no file material
// (apart from its colour).
bool makeBeamInstance(const Matrix4& world, const Material& m, float radius, float length,
                      const BeamMaterials& materials, BeamInstance* beam);
// Gives beam the colour and material index of m; false, leaving it as it
// was, when m is none of the folder materials and no file material.
bool setBeamMaterial(const Material& m, const BeamMaterials& materials, BeamInstance* beam);
bool lookOfMaterial(const Material& m, const BeamMaterials& materials, InstanceLook* look);
// The world matrix an instance is drawn under.
Matrix4 beamWorld(const BeamInstance& beam);

}  // namespace arbolux
