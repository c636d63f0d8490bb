#pragma once
// Draws a scene's render list of beams from retained instances (see
// engine/beam_list.h): made and uploaded when what the list shows changed,
// then drawn over ranges, the subtrees outside the view left out whole. A
// frame that draws the same does no work beam by beam on the CPU but the
// walk over the subtrees in view.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/beam_list.h"
#include "engine/list_drawer.h"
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

  const BeamList& beams() const { return list_; }
  // How often the instances were made from the list (for tests).
  uint64_t builds() const { return builds_; }

 private:
  bool prepare(const Scene& scene);
  bool upload(Device& device);
  // The beams in view, in order, as ranges (every beam when nothing can be judged).
  void rangesInView(const ViewVolume& volume, std::vector<InstanceRange>* ranges) const;
  void drawRanges(Device& device, BeamShape shape, const std::vector<InstanceRange>& ranges);

  BeamMaterials materials_;
  BeamList list_;
  bool usable_ = false;
  bool made_ = false;
  uint64_t stamp_ = 0;
  const void* listData_ = nullptr;
  size_t listSize_ = 0;
  uint64_t builds_ = 0;
  Device* device_ = nullptr;
  std::unique_ptr<InstanceBuffer> buffer_;
  std::vector<InstanceRange> ranges_;
};

// The sphere through the corners of a box; false when the box is empty or
// not finite.
bool sphereAroundBox(const float lo[3], const float hi[3], BoundingSphere* sphere);

}  // namespace arbolux
