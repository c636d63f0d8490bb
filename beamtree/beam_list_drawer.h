#pragma once
// Draws a scene's render list of beams from retained instances (see
// beamtree/beam_list.h): made and uploaded when what the list shows changed,
// then drawn over ranges, the subtrees outside the view left out whole. A
// frame that draws the same does no work beam by beam on the CPU but the
// walk over the subtrees in view.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "beamtree/beam_list.h"
#include "engine/list_drawer.h"
#include "math/matrix.h"
#include "render/beam_instance.h"
#include "render/view_volume.h"

namespace arbolux {

class Device;
class InstanceBuffer;

class BeamListDrawer final : public ListDrawer {
 public:
  explicit BeamListDrawer(const BeamMaterials& materials) : materials_(materials) {}
  ~BeamListDrawer() override;

  bool drawList(const Scene& scene, DrawPass& pass) override;
  void forgetDevice() override;

  // Draws list (not owned; null: the render list again) instead of one made
  // from the render list; instancesChanged after its instances were made
  // again, looksChanged after looks alone were changed. The device takes
  // the instances on the next frame and the list drops them (see
  // BeamList::dropInstances): a list whose instances are dropped is drawn
  // on that device only.
  void show(BeamList* list);
  void instancesChanged();
  void looksChanged();
  const BeamList& beams() const { return *list_; }
  const BeamMaterials& materials() const { return materials_; }
  // How often the instances were made from the list (for tests).
  uint64_t builds() const { return builds_; }

 private:
  bool prepare(const Scene& scene);
  bool upload(Device& device);
  void uploadLooks(Device& device);
  // The modes of a pass.
  void drawMoving(Device& device, const ViewVolume& volume, DrawPass& pass);
  void drawRefining(Device& device, const ViewVolume& volume, DrawPass& pass);
  // moving: the beams in view as candidates with their projected radii, and
  // the subtrees under a pixel as points, in order.
  void walkMoving(const ViewVolume& volume);
  // Run r of the list as one candidate; false when its files are to be
  // walked one by one.
  bool takeRun(const ViewVolume& volume, size_t r);
  // The projected radius of beam i in pixels; its footprint (the sphere
  // around its cylinder across) in *footprint.
  float radiusPixels(const ViewVolume& volume, uint32_t i, double* footprint) const;
  // The fragments beam i covers in full, roughly.
  double fragmentsOf(const ViewVolume& volume, uint32_t i) const;
  // The beams in view, in order, as ranges (every beam when nothing can be judged).
  void rangesInView(const ViewVolume& volume, std::vector<InstanceRange>* ranges) const;
  void drawRanges(Device& device, BeamShape shape, const std::vector<InstanceRange>& ranges);

  BeamMaterials materials_;
  BeamList own_;                     // made from the render list
  BeamList* external_ = nullptr;
  BeamList* list_ = &own_;           // the one drawn
  uint64_t externalVersion_ = 0, uploadedVersion_ = 0;
  uint64_t looksVersion_ = 0, uploadedLooks_ = 0;
  bool usable_ = false;
  bool made_ = false;
  uint64_t stamp_ = 0;
  const void* listData_ = nullptr;
  size_t listSize_ = 0;
  uint64_t builds_ = 0;
  Device* device_ = nullptr;
  std::unique_ptr<InstanceBuffer> buffer_;
  std::vector<InstanceRange> ranges_;

  // moving: what the walk emitted in order (a candidate's index into
  // radii_, or kCollapsed for a point standing for a subtree).
  struct Emitted {
    uint32_t beam, candidate;
  };
  std::vector<Emitted> emitted_;
  std::vector<float> radii_;
  std::vector<BeamShape> shapes_;
  std::array<std::vector<InstanceRange>, kBeamShapes> shapeRanges_;
  // The nearest point per pixel (keepNearestPoints), reused frame to frame.
  void keepNearestPoints(const Device& device);
  std::vector<float> nearest_;
  std::vector<uint32_t> owner_, pixelOf_;
  std::vector<InstanceRange> kept_;
  // refining: the full ranges of the view at rest and how far they are drawn.
  std::vector<InstanceRange> restRanges_;
  size_t restRange_ = 0;
  uint32_t restDone_ = 0;  // beams of restRanges_[restRange_] drawn
  double restShare_ = 0;   // units a share may spend
  bool restValid_ = false;
};

// The sphere through the corners of a box; false when the box is empty or
// not finite.
bool sphereAroundBox(const float lo[3], const float hi[3], BoundingSphere* sphere);

}  // namespace arbolux
