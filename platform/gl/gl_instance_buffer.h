#pragma once
// The GL side of retained beams: their shapes and their looks in two
// buffers a segment (see GlBeamShape), the beams' materials kept for the
// program's tables. One vertex array per segment and shape, made on the
// first draw of that shape there.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <vector>
#include <memory>

#include "platform/gl/gl_resources.h"
#include "render/device.h"

namespace arbolux {

class GlInstanceBuffer final : public InstanceBuffer {
 public:
  // The instances live in segments of kSegment, each made when it is first
  // written: a buffer filled in parts never holds more than the parts
  // written and the one being written (GL makes a buffer's memory whole
  // when the buffer is made).
  static constexpr size_t kSegmentShift = 20;
  static constexpr size_t kSegment = size_t{1} << kSegmentShift;
  struct Segment {
    GLuint shapes = 0, looks = 0;
    std::array<GLuint, kBeamShapes> arrays{};  // per shape, 0 until made
  };

  GlInstanceBuffer(size_t count, const BeamMaterials& materials,
                   std::shared_ptr<GlContextToken> token);
  ~GlInstanceBuffer() override;
  size_t size() const override { return count_; }
  const BeamMaterials& materials() const { return materials_; }
  size_t segmentSize(size_t k) const { return std::min(kSegment, count_ - (k << kSegmentShift)); }
  // Segment k, made when missing; null when GL has no memory for it.
  Segment* segment(size_t k);

 private:
  size_t count_;
  BeamMaterials materials_;
  std::vector<Segment> segments_;
  std::shared_ptr<GlContextToken> token_;
};

}  // namespace arbolux
