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
  return std::make_unique<GlInstanceBuffer>(count, materials, token_);
}

namespace {
// Calls piece(segment, first within it, count, done so far) for the parts
// of [first, first + count) in each segment, at most most at a time.
template <class Piece>
void forEachPiece(size_t first, size_t count, size_t most, const GlInstanceBuffer& buffer,
                  const Piece& piece) {
  for (size_t done = 0; done < count;) {
    const size_t i = first + done;
    const size_t k = i >> GlInstanceBuffer::kSegmentShift;
    const size_t local = i & (GlInstanceBuffer::kSegment - 1);
    const size_t n = std::min({count - done, most, buffer.segmentSize(k) - local});
    piece(k, local, n, done);
    done += n;
  }
}
}  // namespace

void GlDevice::writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                              size_t count) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(&buffer);
  if (!gl || first > gl->size() || count > gl->size() - first) return;
  drawBatch();
  std::vector<GlBeamShape> shapes(std::min(count, kStagingInstances));
  std::vector<InstanceLook> looks(shapes.size());
  forEachPiece(first, count, kStagingInstances, *gl, [&](size_t k, size_t local, size_t n, size_t done) {
    GlInstanceBuffer::Segment* segment = gl->segment(k);
    if (!segment) return;
    for (size_t i = 0; i < n; ++i) {
      const BeamInstance& beam = beams[done + i];
      GlBeamShape& shape = shapes[i];
      std::memcpy(shape.world, beam.world, sizeof shape.world);
      shape.radius = beam.radius;
      shape.length = beam.length;
      looks[i] = lookOf(beam);
    }
    glBindBuffer(GL_ARRAY_BUFFER, segment->shapes);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(local * sizeof(GlBeamShape)),
                    static_cast<GLsizeiptr>(n * sizeof(GlBeamShape)), shapes.data());
    glBindBuffer(GL_ARRAY_BUFFER, segment->looks);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(local * sizeof(InstanceLook)),
                    static_cast<GLsizeiptr>(n * sizeof(InstanceLook)), looks.data());
  });
  cache_.forgetBindings();
}

void GlDevice::writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                          size_t count) {
  auto* gl = dynamic_cast<GlInstanceBuffer*>(&buffer);
  if (!gl || first > gl->size() || count > gl->size() - first || count == 0) return;
  drawBatch();
  forEachPiece(first, count, count, *gl, [&](size_t k, size_t local, size_t n, size_t done) {
    GlInstanceBuffer::Segment* segment = gl->segment(k);
    if (!segment) return;
    glBindBuffer(GL_ARRAY_BUFFER, segment->looks);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(local * sizeof(InstanceLook)),
                    static_cast<GLsizeiptr>(n * sizeof(InstanceLook)), looks + done);
  });
  cache_.forgetBindings();
}

// Both buffers' attributes of a segment from instance first on (divisor: see
// setGlBeamShapeAttributes).
void GlDevice::pointAtInstances(const GlInstanceBuffer::Segment& segment, size_t first,
                                GLuint divisor) {
  glBindBuffer(GL_ARRAY_BUFFER, segment.shapes);
  setGlBeamShapeAttributes(first, divisor);
  glBindBuffer(GL_ARRAY_BUFFER, segment.looks);
  setGlBeamLookAttributes(first, divisor);
}

void GlDevice::prepareInstanceDraw(const GlInstanceBuffer& buffer, bool points) {
  useFixedProgram();
  const float column3[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  fixed_.uploadBatch(true, column3, points);
  fixed_.uploadBeamMaterials(&buffer.materials());
}

// The unit cylinder's vertices and indices with a segment's instances; the
// point's array reads the instances per vertex and has no vertices of its own.
GLuint GlDevice::shapeArray(GlInstanceBuffer::Segment& segment, BeamShape shape) {
  GLuint& array = segment.arrays[static_cast<size_t>(shape)];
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
  pointAtInstances(segment, 0, unit ? 1 : 0);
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
  const GlGeometry* unit = cylinderGeometry(shapeGeometry(shape).slices, shapeGeometry(shape).stacks);
  prepareInstanceDraw(*gl, false);
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= gl->size() || range.count > gl->size() - range.first)
      continue;
    forEachPiece(range.first, range.count, range.count, *gl, [&](size_t k, size_t local, size_t n, size_t) {
      GlInstanceBuffer::Segment* segment = gl->segment(k);
      if (!segment) return;
      cache_.vertexArray(shapeArray(*segment, shape));
      pointAtInstances(*segment, local, 1);
      glDrawElementsInstanced(GL_TRIANGLES, unit->indexCount, unit->indexType, nullptr,
                              static_cast<GLsizei>(n));
      ++frameStats_.drawCalls;
      frameStats_.beamsDrawn += n;
      frameStats_.triangles += static_cast<uint64_t>(unit->indexCount / 3) * n;
    });
  }
}

// The point's position and normal come from the shader, so the vertex
// attributes 0 and 1 are off (their current values are never read). The
// ranges of a segment are drawn in one call, each range's instances as its
// vertices: only the instances asked for are fetched and shaded.
void GlDevice::drawPointRanges(GlInstanceBuffer& buffer, const InstanceRange* ranges,
                               size_t rangeCount) {
  pointFirsts_.clear();
  pointCounts_.clear();
  GlInstanceBuffer::Segment* current = nullptr;
  bool prepared = false;
  const auto flush = [&] {
    if (pointFirsts_.empty() || !current) return;
    if (!prepared) prepareInstanceDraw(buffer, true);
    prepared = true;
    cache_.vertexArray(shapeArray(*current, BeamShape::point));
    glMultiDrawArrays(GL_POINTS, pointFirsts_.data(), pointCounts_.data(),
                      static_cast<GLsizei>(pointFirsts_.size()));
    ++frameStats_.drawCalls;
    pointFirsts_.clear();
    pointCounts_.clear();
  };
  for (size_t i = 0; i < rangeCount; ++i) {
    const InstanceRange& range = ranges[i];
    if (range.count == 0 || range.first >= buffer.size() ||
        range.count > buffer.size() - range.first)
      continue;
    forEachPiece(range.first, range.count, range.count, buffer, [&](size_t k, size_t local, size_t n, size_t) {
      GlInstanceBuffer::Segment* segment = buffer.segment(k);
      if (!segment) return;
      if (segment != current) flush();
      current = segment;
      pointFirsts_.push_back(static_cast<GLint>(local));
      pointCounts_.push_back(static_cast<GLsizei>(n));
      frameStats_.points += n;
    });
  }
  flush();
}

void GlDevice::forgetInstanceBuffer(const GlInstanceBuffer* buffer) {
  (void)buffer;
  cache_.forgetBindings();  // GL reuses the names of deleted objects
}

}  // namespace arbolux
