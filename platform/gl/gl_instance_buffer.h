#pragma once
// The GL side of retained beams: the instances in the layout of the fixed
// program's instanced path (GlInstance, the beams' materials filled in), so
// that a beam drawn from here reaches the lighting code with the very values
// a drawSubset of its mesh would. One vertex array per shape, made on the
// first draw of that shape.
#include <epoxy/gl.h>

#include <array>
#include <memory>

#include "platform/gl/gl_resources.h"
#include "render/device.h"

namespace arbolux {

class GlInstanceBuffer final : public InstanceBuffer {
 public:
  GlInstanceBuffer(size_t count, const BeamMaterials& materials,
                   std::shared_ptr<GlContextToken> token);
  ~GlInstanceBuffer() override;
  size_t size() const override { return count_; }
  bool valid() const { return buffer_ != 0; }
  GLuint buffer() const { return buffer_; }
  const BeamMaterials& materials() const { return materials_; }
  // The vertex array of a shape (0 until made).
  GLuint& vertexArray(BeamShape shape) { return arrays_[static_cast<size_t>(shape)]; }
  // The indices of the points a draw asks for (the point array's element buffer).
  GLuint pointIndices() const { return pointIndices_; }

 private:
  size_t count_;
  BeamMaterials materials_;
  GLuint buffer_ = 0, pointIndices_ = 0;
  std::array<GLuint, kBeamShapes> arrays_{};
  std::shared_ptr<GlContextToken> token_;
};

}  // namespace arbolux
