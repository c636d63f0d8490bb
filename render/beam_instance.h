#pragma once
// Beams as retained instance data: one record a beam, kept by the device in
// a buffer of its own and drawn over ranges of it in one of a few shapes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/render_types.h"

namespace arbolux {

// One beam as the device draws it (72 bytes): a cylinder along local z,
// centred on the origin of its world matrix.
struct BeamInstance {
  float world[3][4];        // columns 0..2 of the world matrix; column 3 is (0, 0, 0, 1)
  float radius, length;     // of the cylinder
  float red = 0.0f, green = 0.0f, blue = 0.0f;  // a file's colour; red < 0: a folder
  uint32_t material = 0;  // which of the folder or the file materials (BeamMaterials)
};
static_assert(sizeof(BeamInstance) == 72);

// What a change of looks changes of an instance: its last 16 bytes.
struct InstanceLook {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  uint32_t material = 0;
  bool operator==(const InstanceLook& o) const {
    return red == o.red && green == o.green && blue == o.blue && material == o.material;
  }
};
static_assert(sizeof(InstanceLook) == 16);
inline InstanceLook lookOf(const BeamInstance& beam) {
  return {beam.red, beam.green, beam.blue, beam.material};
}
inline void setLook(const InstanceLook& look, BeamInstance* beam) {
  beam->red = look.red;
  beam->green = look.green;
  beam->blue = look.blue;
  beam->material = look.material;
}

// The materials beams may have (their looks): a folder's whole, a file's
// apart from its diffuse and ambient colour, which are (red, green, blue, 1)
// of its instance. The first of each is the plain one.
struct BeamMaterials {
  std::vector<Material> folders, files;
};

// How finely a beam's cylinder is made: its full shape.
inline constexpr uint16_t kBeamSlices = 16;
inline constexpr uint16_t kBeamStacks = 2;

// How a beam is drawn: in full (kBeamSlices, kBeamStacks, as its mesh), as a
// coarser prism, or as one point at its centre.
enum class BeamShape : uint8_t { full, slices8, slices6, slices3, point };
inline constexpr size_t kBeamShapes = 5;

struct BeamShapeGeometry {
  uint16_t slices, stacks;  // of the unit cylinder; 0 for the point
  uint32_t triangles;
};
inline constexpr BeamShapeGeometry kBeamShapeGeometry[kBeamShapes] = {
    {kBeamSlices, kBeamStacks, 96}, {8, 1, 32}, {6, 1, 24}, {3, 1, 12}, {0, 0, 0}};
inline const BeamShapeGeometry& shapeGeometry(BeamShape shape) {
  return kBeamShapeGeometry[static_cast<size_t>(shape)];
}

// Instances [first, first + count) of a buffer.
struct InstanceRange {
  uint32_t first = 0, count = 0;
  bool operator==(const InstanceRange& other) const {
    return first == other.first && count == other.count;
  }
};

// A beam's material as a mesh of the beam tree would carry it.
inline Material beamMaterialOf(const InstanceLook& beam, const BeamMaterials& materials) {
  const std::vector<Material>& kinds = beam.red < 0.0f ? materials.folders : materials.files;
  Material m = beam.material < kinds.size() ? kinds[beam.material]
               : kinds.empty()              ? Material{}
                                            : kinds[0];
  if (beam.red < 0.0f) return m;
  m.diffuse = ColorValue{beam.red, beam.green, beam.blue, 1.0f};
  m.ambient = m.diffuse;
  return m;
}
inline Material beamMaterialOf(const BeamInstance& beam, const BeamMaterials& materials) {
  return beamMaterialOf(lookOf(beam), materials);
}

}  // namespace arbolux
