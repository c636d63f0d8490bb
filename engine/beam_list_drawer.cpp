/*
 * Turns a scene's render list into one array of beam instances and draws the visible ones with a
 * single instanced call. A draw first brings the instances and their device buffer up to date,
 * then collects index ranges against the view volume, then sets the render states and submits the
 * ranges. The instances outlive the buffer, so a change of device costs an upload but no rebuild.
 */
#include "engine/beam_list_drawer.h"

#include <cmath>

#include "engine/scene.h"
#include "render/device.h"

namespace arbolux {

// The sphere has the box's centre and half its diagonal as radius: a box from (0,0,0) to (2,3,6)
// gives centre (1,1.5,3) and radius 0.5 * sqrt(49) = 3.5.
bool sphereAroundBox(const float lo[3], const float hi[3], BoundingSphere* sphere) {
  // Negated so that a NaN in either x bound is rejected along with an inverted box.
  if (!(lo[0] <= hi[0])) return false;
  double diagonal2 = 0;
  for (int k = 0; k < 3; ++k) {
    sphere->centre[k] = 0.5 * (static_cast<double>(lo[k]) + hi[k]);
    const double d = static_cast<double>(hi[k]) - lo[k];
    diagonal2 += d * d;
  }
  sphere->radius = 0.5 * std::sqrt(diagonal2);
  return std::isfinite(sphere->radius) && std::isfinite(sphere->centre[0]) &&
         std::isfinite(sphere->centre[1]) && std::isfinite(sphere->centre[2]);
}

BeamListDrawer::~BeamListDrawer() = default;

void BeamListDrawer::forgetDevice() {
  buffer_.reset();
  device_ = nullptr;
}

// The instances are made again when what the list shows may have changed.
bool BeamListDrawer::prepare(const Scene& scene) {
  const std::vector<Renderer*>& list = scene.getUsedRenderList();
  if (!made_ || stamp_ != scene.contentStamp() || listData_ != list.data() ||
      listSize_ != list.size()) {
    buffer_.reset();
    // A failed build is remembered too: it is not tried again until the stamp, the list's address
    // or its size changes.
    usable_ = list_.build(list, materials_);
    made_ = true;
    ++builds_;
    stamp_ = scene.contentStamp();
    listData_ = list.data();
    listSize_ = list.size();
  }
  if (!usable_) return false;
  Device* device = scene.getDevice();
  if (buffer_ && device_ == device) return true;
  return upload(*device);
}

bool BeamListDrawer::upload(Device& device) {
  buffer_.reset();
  device_ = &device;
  // An empty list succeeds without a buffer, which drawRanges takes as nothing to draw.
  if (list_.size() == 0) return true;
  buffer_ = device.createInstanceBuffer(list_.size(), materials_);
  if (!buffer_) return false;
  device.writeInstances(*buffer_, 0, list_.beams().data(), list_.size());
  return true;
}

void BeamListDrawer::rangesInView(const ViewVolume& volume,
                                  std::vector<InstanceRange>* ranges) const {
  ranges->clear();
  const uint32_t n = static_cast<uint32_t>(list_.size());
  if (!volume.judges()) {
    if (n) ranges->push_back({0, n});
    return;
  }
  // Needs rising indices: 0, 1, 2, 5 become {0, 3} and {5, 1}.
  auto add = [ranges](uint32_t i) {
    if (!ranges->empty() && ranges->back().first + ranges->back().count == i) {
      ++ranges->back().count;
    } else {
      ranges->push_back({i, 1});
    }
  };
  for (uint32_t i = 0; i < n;) {
    BoundingSphere sphere;
    // One test drops everything from i up to end(i), so box i must enclose all of those beams. A
    // box that yields no sphere is kept, and its successors are tested singly.
    if (sphereAroundBox(list_.boxLo(i), list_.boxHi(i), &sphere) && volume.outside(sphere)) {
      i = list_.end(i);
      continue;
    }
    add(i);
    ++i;
  }
}

// The states the mesh renderer sets for a lit beam; the instances carry
// their world matrices and materials.
void BeamListDrawer::drawRanges(Device& device, BeamShape shape,
                                const std::vector<InstanceRange>& ranges) {
  if (ranges.empty() || !buffer_) return;
  device.setRenderState(RenderState::CullMode, CULL_CCW);
  device.setRenderState(RenderState::Lighting, 1);
  device.setRenderState(RenderState::FillMode, FILL_SOLID);
  device.setSamplerState(0, SamplerState::MinFilter, TEXF_LINEAR);
  device.setSamplerState(0, SamplerState::MagFilter, TEXF_LINEAR);
  device.setSamplerState(0, SamplerState::MipFilter, TEXF_LINEAR);
  device.setTexture(0, nullptr);
  device.drawInstances(*buffer_, shape, ranges.data(), ranges.size());
}

bool BeamListDrawer::drawList(const Scene& scene, DrawPass& pass) {
  Device* device = scene.getDevice();
  if (!device || !prepare(scene)) return false;
  ViewVolume volume;
  const Viewport viewport = device->getViewport();
  volume.set(device->getTransform(TransformState::View),
             device->getTransform(TransformState::Projection), viewport.width, viewport.height);
  rangesInView(volume, &ranges_);
  drawRanges(*device, BeamShape::full, ranges_);
  // Set only once the list was usable and uploaded; on the false return above, pass is untouched.
  pass.complete = true;
  return true;
}

}  // namespace arbolux
