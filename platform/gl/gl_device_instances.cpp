// Retained beams on GL: the shapes and looks live in buffers of their own
// (GlBeamShape), the materials in the fixed program's tables; a range of them
// is drawn by pointing the instance attributes of the shape's vertex array at
// its first instance (GL 3.3 has no base instance). Points are drawn in one
// call over all ranges, each instance a vertex.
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
// ranges are drawn in one call, each range's instances as its vertices:
// only the instances asked for are fetched and shaded.
void GlDevice::drawPointRanges(GlInstanceBuffer& buffer, const InstanceRange* ranges,
                               size_t rangeCount) {
  pointFirsts_.clear();
  pointCounts_.clear();
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= buffer.size() ||
        range.count > buffer.size() - range.first)
      continue;
    pointFirsts_.push_back(static_cast<GLint>(range.first));
    pointCounts_.push_back(static_cast<GLsizei>(range.count));
    frameStats_.points += range.count;
  }
  if (pointFirsts_.empty()) return;
  const GLuint array = shapeArray(buffer, BeamShape::point);
  prepareInstanceDraw(buffer, true);
  cache_.vertexArray(array);
  glMultiDrawArrays(GL_POINTS, pointFirsts_.data(), pointCounts_.data(),
                    static_cast<GLsizei>(pointFirsts_.size()));
  ++frameStats_.drawCalls;
}

void GlDevice::forgetInstanceBuffer(const GlInstanceBuffer* buffer) {
  (void)buffer;
  cache_.forgetBindings();  // GL reuses the names of deleted objects
}

}  // namespace arbolux
