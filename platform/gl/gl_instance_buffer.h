#pragma once
// The GL side of retained beams: their shapes and their looks in two
// buffers (see GlBeamShape), the beams' materials kept for the program's
// tables. One vertex array per shape, made on the first draw of that shape.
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
  bool valid() const { return shapes_ != 0 && looks_ != 0; }
  GLuint shapes() const { return shapes_; }
  GLuint looks() const { return looks_; }
  const BeamMaterials& materials() const { return materials_; }
  // The vertex array of a shape (0 until made).
  GLuint& vertexArray(BeamShape shape) { return arrays_[static_cast<size_t>(shape)]; }

 private:
  size_t count_;
  BeamMaterials materials_;
  GLuint shapes_ = 0, looks_ = 0;
  std::array<GLuint, kBeamShapes> arrays_{};
  std::shared_ptr<GlContextToken> token_;
};

}  // namespace arbolux
