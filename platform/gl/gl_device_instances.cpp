// Retained beams on GL: the shapes and looks live in buffers of their own
// (GlBeamShape), the materials in the fixed program's tables; a range of them
// is drawn by pointing the instance attributes of the shape's vertex array at
// its first instance (GL 3.3 has no base instance). Points are drawn in one
// call over all ranges, with the instance data read per vertex.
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
  if (materials.folders.size() > kMaxBeamMaterials || materials.files.size() > kMaxBeamMaterials)
    return nullptr;
  drawBatch();
  auto buffer = std::make_unique<GlInstanceBuffer>(count, materials, token_);
  cache_.forgetBindings();
  if (!buffer->valid()) return nullptr;
  return buffer;
}

void GlDevice::writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                              size_t count) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(&buffer);
  if (!gl || first > gl->size() || count > gl->size() - first) return;
  drawBatch();
  std::vector<GlBeamShape> shapes(std::min(count, kStagingInstances));
  std::vector<InstanceLook> looks(shapes.size());
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, kStagingInstances);
    for (size_t i = 0; i < n; ++i) {
      const BeamInstance& beam = beams[done + i];
      GlBeamShape& shape = shapes[i];
      std::memcpy(shape.world, beam.world, sizeof shape.world);
      shape.radius = beam.radius;
      shape.length = beam.length;
      looks[i] = lookOf(beam);
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl->shapes());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((first + done) * sizeof(GlBeamShape)),
                    static_cast<GLsizeiptr>(n * sizeof(GlBeamShape)), shapes.data());
    glBindBuffer(GL_ARRAY_BUFFER, gl->looks());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((first + done) * sizeof(InstanceLook)),
                    static_cast<GLsizeiptr>(n * sizeof(InstanceLook)), looks.data());
    done += n;
  }
  cache_.forgetBindings();
}

void GlDevice::writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                          size_t count) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(&buffer);
  if (!gl || first > gl->size() || count > gl->size() - first || count == 0) return;
  drawBatch();
  glBindBuffer(GL_ARRAY_BUFFER, gl->looks());
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(InstanceLook)),
                  static_cast<GLsizeiptr>(count * sizeof(InstanceLook)), looks);
  cache_.forgetBindings();
}

// Both buffers' attributes from instance first on (divisor: see setGlBeamShapeAttributes).
void GlDevice::pointAtInstances(GlInstanceBuffer& buffer, size_t first, GLuint divisor) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer.shapes());
  setGlBeamShapeAttributes(first, divisor);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.looks());
  setGlBeamLookAttributes(first, divisor);
}

void GlDevice::prepareInstanceDraw(const GlInstanceBuffer& buffer, bool points) {
  useFixedProgram();
  const float column3[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  fixed_.uploadBatch(true, column3, points);
  fixed_.uploadBeamMaterials(&buffer.materials());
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
  pointAtInstances(buffer, 0, unit ? 1 : 0);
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
  prepareInstanceDraw(*gl, false);
  cache_.vertexArray(array);
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= gl->size() || range.count > gl->size() - range.first)
      continue;
    pointAtInstances(*gl, range.first, 1);
    glDrawElementsInstanced(GL_TRIANGLES, unit->indexCount, unit->indexType, nullptr,
                            static_cast<GLsizei>(range.count));
    ++frameStats_.drawCalls;
    frameStats_.beamsDrawn += range.count;
    frameStats_.triangles += static_cast<uint64_t>(unit->indexCount / 3) * range.count;
  }
  pointAtInstances(*gl, 0, 1);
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
  prepareInstanceDraw(buffer, true);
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
