/*
 * Makes the storage of retained beams segment by segment, on demand, and frees it with the object.
 * The constructor only counts the segments; segment() allocates a pair of buffers on first use.
 * The destructor deletes whatever was made, as long as the context token still has a device.
 */
#include "platform/gl/gl_instance_buffer.h"

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_fixed_program.h"

namespace arbolux {

// The segment count rounds up: 1,500,000 instances give two segments, the second of 451,424; zero
// gives none.
GlInstanceBuffer::GlInstanceBuffer(size_t count, const BeamMaterials& materials,
                                   std::shared_ptr<GlContextToken> token)
    : count_(count),
      materials_(materials),
      segments_((count + kSegment - 1) >> kSegmentShift),
      token_(std::move(token)) {}

GlInstanceBuffer::Segment* GlInstanceBuffer::segment(size_t k) {
  if (k >= segments_.size()) return nullptr;
  Segment& s = segments_[k];
  if (s.shapes) return &s;
  const size_t count = segmentSize(k);
  const auto make = [count](size_t bytesEach) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * bytesEach), nullptr,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (glGetError() != GL_OUT_OF_MEMORY) return buffer;
    glDeleteBuffers(1, &buffer);
    return GLuint{0};
  };
  // Nonzero shapes marks a finished pair, so they are made last; a failure drops the looks too,
  // and a later call starts over.
  s.looks = make(sizeof(InstanceLook));
  s.shapes = s.looks ? make(sizeof(GlBeamShape)) : 0;
  if (s.shapes) return &s;
  if (s.looks) glDeleteBuffers(1, &s.looks);
  s.looks = 0;
  return nullptr;
}

GlInstanceBuffer::~GlInstanceBuffer() {
  if (!token_->device) return;  // the context is gone, and with it the objects
  for (Segment& s : segments_) {
    for (GLuint& array : s.arrays)
      if (array) glDeleteVertexArrays(1, &array);
    if (s.shapes) glDeleteBuffers(1, &s.shapes);
    if (s.looks) glDeleteBuffers(1, &s.looks);
  }
  token_->device->forgetInstanceBuffer(this);
}

}  // namespace arbolux
