#include "beamtree/beam_list_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/scene.h"
#include "render/device.h"
#include "render/draw_budget.h"

namespace arbolux {

namespace {
constexpr uint32_t kCollapsed = UINT32_MAX;

// The pixel (row by row) under a beam's centre and its depth there, through
// view x projection m; UINT32_MAX when it lies off the viewport or behind the eye.
uint32_t pointPixel(const BeamList::Core& beam, const Matrix4& m, const Viewport& vp,
                    float* depth) {
  const float x = beam.centre[0], y = beam.centre[1], z = beam.centre[2];
  const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  const float cz = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
  const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
  if (!(cw > 0.0f)) return UINT32_MAX;
  const float px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(vp.width);
  const float py = (1.0f - cy / cw) * 0.5f * static_cast<float>(vp.height);
  if (!(px >= 0.0f && py >= 0.0f && px < static_cast<float>(vp.width) &&
        py < static_cast<float>(vp.height)))
    return UINT32_MAX;
  *depth = cz / cw;
  return static_cast<uint32_t>(py) * static_cast<uint32_t>(vp.width) + static_cast<uint32_t>(px);
}

void addToRanges(std::vector<InstanceRange>* ranges, uint32_t first, uint32_t count) {
  if (!ranges->empty() && ranges->back().first + ranges->back().count == first) {
    ranges->back().count += count;
  } else {
    ranges->push_back({first, count});
  }
}
}  // namespace

bool sphereAroundBox(const float lo[3], const float hi[3], BoundingSphere* sphere) {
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
  restValid_ = false;
}

// A list of its own is made again when what the render list shows may have
// changed, or when a device is to have it and the list no longer holds its
// instances; a list shown from outside is uploaded again when told so.
bool BeamListDrawer::prepare(const Scene& scene) {
  Device* device = scene.getDevice();
  const bool uploaded = buffer_ && device_ == device;
  if (external_) {
    if (!uploaded || uploadedVersion_ != externalVersion_) {
      restValid_ = false;
      uploadedVersion_ = externalVersion_;
      uploadedLooks_ = looksVersion_;
      return upload(*device);
    }
    if (uploadedLooks_ != looksVersion_) {
      restValid_ = false;
      uploadedLooks_ = looksVersion_;
      uploadLooks(*device);
    }
    return true;
  }
  const std::vector<SceneObject*>& list = scene.getUsedRenderList();
  if (!made_ || stamp_ != scene.contentStamp() || listData_ != list.data() ||
      listSize_ != list.size() || (!uploaded && !own_.hasInstances())) {
    buffer_.reset();
    restValid_ = false;
    usable_ = own_.build(list, materials_);
    made_ = true;
    ++builds_;
    stamp_ = scene.contentStamp();
    listData_ = list.data();
    listSize_ = list.size();
  }
  if (!usable_) return false;
  if (buffer_ && device_ == device) return true;
  return upload(*device);
}

void BeamListDrawer::show(BeamList* list) {
  external_ = list;
  list_ = list ? list : &own_;
  made_ = false;
  buffer_.reset();
  restValid_ = false;
  ++externalVersion_;
}

void BeamListDrawer::instancesChanged() {
  ++externalVersion_;
  restValid_ = false;
}

void BeamListDrawer::looksChanged() {
  ++looksVersion_;
  restValid_ = false;
}

// Once the device holds the instances, the list keeps only what frames read
// and the looks.
bool BeamListDrawer::upload(Device& device) {
  buffer_.reset();
  device_ = &device;
  BeamList& list = *list_;
  if (list.size() == 0) return true;
  if (!list.hasInstances()) return false;  // dropped: only the device that took them has them
  buffer_ = device.createInstanceBuffer(list.instances(), materials_);
  if (!buffer_) return false;
  if (!list.runBeams().empty())
    device.writeInstances(*buffer_, list.size(), list.runBeams().data(), list.runBeams().size());
  list.dropInstances([&](const BeamInstance* beams, size_t first, size_t count) {
    device.writeInstances(*buffer_, first, beams, count);
  });
  return true;
}

void BeamListDrawer::uploadLooks(Device& device) {
  const BeamList& list = *list_;
  if (!buffer_ || list.hasInstances() || list.size() == 0) return;
  device.writeLooks(*buffer_, 0, list.looks().data(), list.size());
  const std::vector<InstanceLook> runs = list.runLooks();
  if (!runs.empty()) device.writeLooks(*buffer_, list.size(), runs.data(), runs.size());
}

void BeamListDrawer::rangesInView(const ViewVolume& volume,
                                  std::vector<InstanceRange>* ranges) const {
  ranges->clear();
  const uint32_t n = static_cast<uint32_t>(list_->size());
  if (!volume.judges()) {
    if (n) ranges->push_back({0, n});
    return;
  }
  for (uint32_t i = 0; i < n;) {
    BoundingSphere sphere;
    if (sphereAroundBox(list_->boxLo(i), list_->boxHi(i), &sphere) && volume.outside(sphere)) {
      i = list_->end(i);
      continue;
    }
    addToRanges(ranges, i, 1);
    ++i;
  }
}

// The states the mesh renderer sets for a lit beam; the instances carry
// their world matrices and materials.
void BeamListDrawer::drawRanges(Device& device, BeamShape shape,
                                const std::vector<InstanceRange>& ranges) {
  if (ranges.empty() || !buffer_) return;
  setLitStates(device);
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
  switch (pass.mode) {
    case DrawPass::Mode::moving:
      drawMoving(*device, volume, pass);
      break;
    case DrawPass::Mode::refining:
      drawRefining(*device, volume, pass);
      break;
    case DrawPass::Mode::full:
      rangesInView(volume, &ranges_);
      drawRanges(*device, BeamShape::full, ranges_);
      pass.complete = true;
      break;
  }
  return true;
}

float BeamListDrawer::radiusPixels(const ViewVolume& volume, uint32_t i, double* footprint) const {
  const BeamList::Core& beam = list_->core(i);
  BoundingSphere sphere;
  for (int k = 0; k < 3; ++k) sphere.centre[k] = beam.centre[k];
  const double r = beam.radius, half = 0.5 * static_cast<double>(beam.length);
  sphere.radius = std::sqrt(r * r + half * half);
  *footprint = volume.footprintPixels(sphere);
  if (!(sphere.radius > 0)) return 0.0f;
  return static_cast<float>(*footprint / (2 * sphere.radius) * r);
}

// A cap and the side seen across, on the viewport; the whole of it for a
// beam that reaches the eye plane.
double BeamListDrawer::fragmentsOf(const ViewVolume& volume, uint32_t i) const {
  constexpr double kWholeViewport = 1024.0 * 768.0;
  double footprint = 0;
  const double radius = radiusPixels(volume, i, &footprint);
  const BeamList::Core& beam = list_->core(i);
  if (!std::isfinite(radius)) return kWholeViewport;
  const double length = beam.radius > 0 ? radius * (beam.length / beam.radius) : 0.0;
  return std::min(3.14159 * radius * radius + 2.0 * radius * length, kWholeViewport);
}

void BeamListDrawer::walkMoving(const ViewVolume& volume) {
  emitted_.clear();
  radii_.clear();
  const uint32_t n = static_cast<uint32_t>(list_->size());
  const std::vector<BeamList::Run>& runs = list_->runs();
  size_t nextRun = 0;
  for (uint32_t i = 0; i < n;) {
    while (nextRun < runs.size() && runs[nextRun].first < i) ++nextRun;
    if (nextRun < runs.size() && runs[nextRun].first == i && takeRun(volume, nextRun)) {
      i = runs[nextRun].end;
      continue;
    }
    BoundingSphere sphere;
    const bool bounded = sphereAroundBox(list_->boxLo(i), list_->boxHi(i), &sphere);
    if (bounded && volume.outside(sphere)) {
      i = list_->end(i);
      continue;
    }
    const double footprint = bounded ? volume.footprintPixels(sphere) : INFINITY;
    if (footprint < kPointFootprintBelow) {
      emitted_.push_back({i, kCollapsed});
      i = list_->end(i);
      continue;
    }
    emitted_.push_back({i, static_cast<uint32_t>(radii_.size())});
    const BeamList::Core& beam = list_->core(i);
    float radius = 0.0f;
    if (list_->end(i) == i + 1 && sphere.radius > 0) {
      // A leaf: its box's sphere serves for its own size on the viewport.
      radius = static_cast<float>(footprint / (2 * sphere.radius) * beam.radius);
    } else {
      double own = 0;
      radius = radiusPixels(volume, i, &own);
    }
    radii_.push_back(radius);
    ++i;
  }
}

// A run whose files are too short to tell apart on the viewport is one
// candidate (its own instance), or nothing when it is out of view.
bool BeamListDrawer::takeRun(const ViewVolume& volume, size_t r) {
  const BeamList::Run& run = list_->runs()[r];
  const uint32_t instance = static_cast<uint32_t>(list_->size() + r);
  const BeamInstance& beam = list_->runBeams()[r];
  float lo[3], hi[3];
  BoundingSphere sphere;
  if (!beamBox(beam, lo, hi) || !sphereAroundBox(lo, hi, &sphere)) return false;
  if (volume.outside(sphere)) return true;
  double footprint = 0;
  const float radius = radiusPixels(volume, instance, &footprint);
  const double length = beam.radius > 0 ? radius * (beam.length / beam.radius) : INFINITY;
  if (!(length / (run.end - run.first) < kRunLengthBelow)) return false;
  emitted_.push_back({instance, static_cast<uint32_t>(radii_.size())});
  radii_.push_back(radius);
  return true;
}

// Without judging, or when every beam in view may be drawn in full, the
// moving picture is the full one, drawn in order.
void BeamListDrawer::drawMoving(Device& device, const ViewVolume& volume, DrawPass& pass) {
  if (!volume.judges()) {
    rangesInView(volume, &ranges_);
    drawRanges(device, BeamShape::full, ranges_);
    pass.complete = true;
    return;
  }
  walkMoving(volume);
  shapes_.resize(radii_.size());
  chooseShapes(radii_, {}, kMovingUnits, shapes_);
  for (auto& ranges : shapeRanges_) ranges.clear();
  bool allFull = true;
  for (const Emitted& e : emitted_) {
    const BeamShape shape = e.candidate == kCollapsed ? BeamShape::point : shapes_[e.candidate];
    allFull = allFull && shape == BeamShape::full && e.beam < list_->size();
    addToRanges(&shapeRanges_[static_cast<size_t>(shape)], e.beam, 1);
  }
  keepNearestPoints(device);
  for (size_t shape = 0; shape < kBeamShapes; ++shape)
    drawRanges(device, static_cast<BeamShape>(shape), shapeRanges_[shape]);
  pass.complete = allFull;
}

// Of the points that land on one pixel only the nearest can show (the
// depth test keeps it, the last drawn of equal depths): the others are left
// out. A point whose centre lies off the viewport draws nothing.
void BeamListDrawer::keepNearestPoints(const Device& device) {
  std::vector<InstanceRange>& points = shapeRanges_[static_cast<size_t>(BeamShape::point)];
  if (points.empty()) return;
  const Viewport vp = device.getViewport();
  const Matrix4 m = device.getTransform(TransformState::View) *
                    device.getTransform(TransformState::Projection);
  const size_t pixels = static_cast<size_t>(vp.width) * static_cast<size_t>(vp.height);
  nearest_.assign(pixels, INFINITY);
  owner_.resize(pixels);
  pixelOf_.clear();
  for (const InstanceRange& range : points) {
    for (uint32_t b = range.first; b < range.first + range.count; ++b) {
      float depth = 0.0f;
      const uint32_t pixel = pointPixel(list_->core(b), m, vp, &depth);
      if (pixel != UINT32_MAX && depth <= nearest_[pixel]) {
        nearest_[pixel] = depth;
        owner_[pixel] = b;
      }
      pixelOf_.push_back(pixel);
    }
  }
  kept_.clear();
  size_t k = 0;
  for (const InstanceRange& range : points) {
    for (uint32_t b = range.first; b < range.first + range.count; ++b, ++k) {
      const uint32_t pixel = pixelOf_[k];
      if (pixel != UINT32_MAX && owner_[pixel] == b) addToRanges(&kept_, b, 1);
    }
  }
  points.swap(kept_);
}

// The full ranges of the view and the share's units are made at the first
// share; each share then draws on from where the last ended, while its units
// last (one beam at least, so that every share gets on).
void BeamListDrawer::drawRefining(Device& device, const ViewVolume& volume, DrawPass& pass) {
  if (pass.restart || !restValid_) {
    rangesInView(volume, &restRanges_);
    restRange_ = 0;
    restDone_ = 0;
    restValid_ = true;
    size_t beams = 0;
    for (const InstanceRange& range : restRanges_) beams += range.count;
    restShare_ = refineShareUnits(beams);
  }
  ranges_.clear();
  double units = 0;
  while (restRange_ < restRanges_.size() && units < restShare_) {
    const InstanceRange& range = restRanges_[restRange_];
    units += kRangeUnits;
    const uint32_t first = range.first + restDone_;
    uint32_t count = 0;
    while (restDone_ + count < range.count && (units < restShare_ || count == 0)) {
      units += fullBeamUnits(fragmentsOf(volume, first + count));
      ++count;
    }
    addToRanges(&ranges_, first, count);
    restDone_ += count;
    if (restDone_ == range.count) {
      ++restRange_;
      restDone_ = 0;
    }
  }
  drawRanges(device, BeamShape::full, ranges_);
  pass.complete = restRange_ == restRanges_.size();
}

}  // namespace arbolux
