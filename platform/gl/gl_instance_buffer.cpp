#include "platform/gl/gl_instance_buffer.h"

#include <cstring>

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_fixed_program.h"

namespace arbolux {

GlInstanceBuffer::GlInstanceBuffer(size_t count, const BeamMaterials& materials,
                                   std::shared_ptr<GlContextToken> token)
    : count_(count),
      folders_(materials.folders.size()),
      files_(materials.files.size()),
      token_(std::move(token)) {
  if (folders_ + files_ + 1 > static_cast<size_t>(kBeamTableEntries)) return;
  auto enter = [this](const Material& m) {
    GlInstance packed;
    packGlMaterial(m, &packed);
    float(&entry)[4][4] = table_.values[table_.entries++];
    const float* rows[4] = {packed.diffuse, packed.ambientPower, packed.specularRadius1,
                            packed.emissiveRadius2};
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) entry[row][k] = rows[row][k];
  };
  for (const Material& m : materials.folders) enter(m);
  for (const Material& m : materials.files) enter(m);
  enter(Material{});
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlBeamInstance)), nullptr,
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() == GL_OUT_OF_MEMORY) {
    glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    return;
  }
  glGenBuffers(1, &pointIndices_);
}

GlBeamInstance GlInstanceBuffer::instanceOf(const BeamInstance& beam) const {
  GlBeamInstance instance;
  std::memcpy(instance.world, beam.world, sizeof instance.world);
  instance.colour[0] = beam.red;
  instance.colour[1] = beam.green;
  instance.colour[2] = beam.blue;
  const bool folder = beam.red < 0.0f;
  const size_t first = folder ? 0 : folders_, kinds = folder ? folders_ : files_;
  const size_t entry =
      kinds == 0 ? folders_ + files_ : first + (beam.material < kinds ? beam.material : 0);
  instance.tableEntry = static_cast<float>(entry);
  instance.radius = beam.radius;
  instance.length = beam.length;
  return instance;
}

GlInstanceBuffer::~GlInstanceBuffer() {
  if (!token_->device) return;  // the context is gone, and with it the objects
  for (GLuint& array : arrays_)
    if (array) glDeleteVertexArrays(1, &array);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (pointIndices_) glDeleteBuffers(1, &pointIndices_);
  token_->device->forgetInstanceBuffer(this);
}

}  // namespace arbolux
