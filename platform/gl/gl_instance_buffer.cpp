#include "platform/gl/gl_instance_buffer.h"

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_fixed_program.h"

namespace arbolux {

GlInstanceBuffer::GlInstanceBuffer(size_t count, const BeamMaterials& materials,
                                   std::shared_ptr<GlContextToken> token)
    : count_(count), materials_(materials), token_(std::move(token)) {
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
  shapes_ = make(sizeof(GlBeamShape));
  looks_ = shapes_ ? make(sizeof(InstanceLook)) : 0;
}

GlInstanceBuffer::~GlInstanceBuffer() {
  if (!token_->device) return;  // the context is gone, and with it the objects
  for (GLuint& array : arrays_)
    if (array) glDeleteVertexArrays(1, &array);
  if (shapes_) glDeleteBuffers(1, &shapes_);
  if (looks_) glDeleteBuffers(1, &looks_);
  token_->device->forgetInstanceBuffer(this);
}

}  // namespace arbolux
