// Retained beams on GL: the instances live in a buffer of their own in the
// fixed program's instance layout; a range of them is drawn by pointing the
// instance attributes of the shape's vertex array at its first instance
// (GL 3.3 has no base instance). Points are drawn in one call over all
// ranges, with the instance data read per vertex.
#include <algorithm>
#include <cstring>

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_instance_buffer.h"

namespace arbolux {

namespace {
// Instances converted and uploaded at a time.
constexpr size_t kStagingInstances = 65536;
}  // namespace

std::unique_ptr<InstanceBuffer> GlDevice::createInstanceBuffer(size_t count,
                                                               const BeamMaterials& materials) {
  if (count == 0) return nullptr;
  drawBatch();
  auto buffer = std::make_unique<GlInstanceBuffer>(count, materials, token_);
  cache_.forgetBindings();
  if (!buffer->valid()) return nullptr;
  return buffer;
}

// Each beam becomes the instance a drawSubset of its mesh with its material
// would have made.
void GlDevice::writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                              size_t count) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(&buffer);
  if (!gl || first > gl->size() || count > gl->size() - first) return;
  drawBatch();
  staging_.resize(std::min(count, kStagingInstances));
  glBindBuffer(GL_ARRAY_BUFFER, gl->buffer());
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, kStagingInstances);
    for (size_t i = 0; i < n; ++i) {
      const BeamInstance& beam = beams[done + i];
      GlInstance& instance = staging_[i];
      packGlMaterial(beamMaterialOf(beam, gl->materials()), &instance);
      std::memcpy(instance.world, beam.world, sizeof instance.world);
      instance.specularRadius1[3] = beam.radius;
      instance.emissiveRadius2[3] = beam.radius;
      instance.length = beam.length;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((first + done) * sizeof(GlInstance)),
                    static_cast<GLsizeiptr>(n * sizeof(GlInstance)), staging_.data());
    done += n;
  }
  cache_.forgetBindings();
  if (staging_.size() > 4096) std::vector<GlInstance>().swap(staging_);
}

void GlDevice::prepareInstanceDraw(bool points) {
  useFixedProgram();
  const float column3[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  fixed_.uploadBatch(true, column3, points);
}

// The unit cylinder's vertices and indices with the buffer's instances; the
// point's array reads the instances per vertex and has no vertices of its own.
GLuint GlDevice::shapeArray(GlInstanceBuffer& buffer, BeamShape shape) {
  GLuint& array = buffer.vertexArray(shape);
  if (array) return array;
  const BeamShapeGeometry& g = shapeGeometry(shape);
  const GlGeometry* unit = g.slices ? cylinderGeometry(g.slices, g.stacks) : nullptr;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  if (unit) {
    glBindBuffer(GL_ARRAY_BUFFER, unit->vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unit->indexBuffer);
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.pointIndices());
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer.buffer());
  setGlInstanceAttributes(0, unit ? 1 : 0);
  glBindVertexArray(0);
  cache_.forgetBindings();
  return array;
}

void GlDevice::drawInstances(const InstanceBuffer& buffer, BeamShape shape,
                             const InstanceRange* ranges, size_t rangeCount) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(const_cast<InstanceBuffer*>(&buffer));
  if (!gl || rangeCount == 0) return;
  drawBatch();  // what came before is drawn before
  ++frameStats_.instanceDraws;
  if (shape == BeamShape::point) {
    drawPointRanges(*gl, ranges, rangeCount);
    return;
  }
  const GLuint array = shapeArray(*gl, shape);
  const GlGeometry* unit = cylinderGeometry(shapeGeometry(shape).slices, shapeGeometry(shape).stacks);
  prepareInstanceDraw(false);
  cache_.vertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, gl->buffer());
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= gl->size() || range.count > gl->size() - range.first)
      continue;
    setGlInstanceAttributes(range.first, 1);
    glDrawElementsInstanced(GL_TRIANGLES, unit->indexCount, unit->indexType, nullptr,
                            static_cast<GLsizei>(range.count));
    ++frameStats_.drawCalls;
    frameStats_.beamsDrawn += range.count;
    frameStats_.triangles += static_cast<uint64_t>(unit->indexCount / 3) * range.count;
  }
  setGlInstanceAttributes(0, 1);
}

// The point's position and normal come from the shader, so the vertex
// attributes 0 and 1 are off (their current values are never read). The
// instances of the ranges are one list of indices, drawn in one call.
void GlDevice::drawPointRanges(GlInstanceBuffer& buffer, const InstanceRange* ranges,
                               size_t rangeCount) {
  pointIndices_.clear();
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= buffer.size() ||
        range.count > buffer.size() - range.first)
      continue;
    for (uint32_t k = 0; k < range.count; ++k) pointIndices_.push_back(range.first + k);
  }
  if (pointIndices_.empty()) return;
  frameStats_.points += pointIndices_.size();
  const GLuint array = shapeArray(buffer, BeamShape::point);
  prepareInstanceDraw(true);
  cache_.vertexArray(array);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pointIndices_.size() * 4),
               pointIndices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_POINTS, static_cast<GLsizei>(pointIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++frameStats_.drawCalls;
}

void GlDevice::forgetInstanceBuffer(const GlInstanceBuffer* buffer) {
  (void)buffer;
  cache_.forgetBindings();  // GL reuses the names of deleted objects
}

}  // namespace arbolux
