#pragma once
// The GLSL program that stands in for the fixed-function pipeline: per-vertex
// lighting with one directional light, texture stage 0 modulated, fog.
//
// Vertex attributes: position 0, normal 1, texcoord0 2; per instance 3..10
// (see GlInstance), or for retained beams 3..5 and 11..13 (BeamInstance as
// it is, its material a row of a table of uniforms). Matrices are uploaded row-major as they are, so `M * v`
// in GLSL is the row vector v times the row-major M.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "math/matrix.h"
#include "render/beam_instance.h"
#include "render/render_types.h"

namespace arbolux {

// Per-draw data of the instanced path (116 bytes).
struct GlInstance {
  float world[3][4];          // columns 0..2 of the world matrix; column 3 is per batch
  float diffuse[4];
  float ambientPower[4];      // ambient rgb, specular power
  float specularRadius1[4];   // specular rgb, cylinder radius at z = -1/2
  float emissiveRadius2[4];   // emissive rgb, cylinder radius at z = +1/2
  float length;               // cylinder length
};
static_assert(sizeof(GlInstance) == 29 * sizeof(float));

// Points the instance attributes (locations 3..10) of the bound VAO at the
// bound GL_ARRAY_BUFFER, from its instance firstInstance on, advancing per
// instance (divisor 1) or per vertex (divisor 0).
void setGlInstanceAttributes(size_t firstInstance = 0, GLuint divisor = 1);
// A material in the layout of the instance (its cylinder sizes left at 1).
void packGlMaterial(const Material& m, GlInstance* instance);

// The materials of retained beams as the program's table: the folders'
// rows, then the files', then the empty material's (for a kind that has
// none), each as packGlMaterial lays it out.
inline constexpr size_t kGlMaterialRows = 16;
struct GlMaterialTable {
  float diffuse[kGlMaterialRows][4], ambientPower[kGlMaterialRows][4];
  float specular[kGlMaterialRows][4], emissive[kGlMaterialRows][4];
  uint32_t folderCount = 0, fileCount = 0;
  uint32_t files = 0, none = 0;  // the first file row, the empty material's row
};
// False when the materials do not fit the table.
bool makeGlMaterialTable(const BeamMaterials& materials, GlMaterialTable* table);
// The row of the material beamMaterialOf gives the beam.
uint32_t glMaterialRow(const BeamInstance& beam, const GlMaterialTable& table);
// As setGlInstanceAttributes, for a buffer of BeamInstances.
void setGlBeamAttributes(size_t firstInstance, GLuint divisor);

// What the program needs of the device state, besides the instances.
struct GlFixedState {
  Matrix4 view, projection;
  bool lighting = true, specularEnable = false, lightEnabled = false;
  ColorValue globalAmbient;
  Light light;
  uint32_t fogMode = FOG_NONE;  // FOG_NONE when fog is off
  ColorValue fogColor;
  float fogDensity = 1.0f;
  bool textureEnabled = false;
};

class GlFixedProgram {
 public:
  // Compiles and links; false with the log when that fails.
  bool create(std::string* log);
  void destroy();
  GLuint id() const { return program_; }
  // The program must be in use.
  void upload(const GlFixedState& state);
  // points: every instance drawn as one point at its centre (GL_POINTS);
  // table: the instances are retained beams with these materials.
  void uploadBatch(bool cylinder, const float worldColumn3[4], bool points = false,
                   const GlMaterialTable* table = nullptr);

 private:
  GLuint program_ = 0;
  GLint view_ = -1, projection_ = -1, viewNormal_ = -1, lighting_ = -1, specularEnable_ = -1;
  GLint lightEnabled_ = -1, lightDirection_ = -1, lightDiffuse_ = -1, lightSpecular_ = -1;
  GLint lightAmbient_ = -1, globalAmbient_ = -1, fogMode_ = -1, fogColor_ = -1;
  GLint fogDensity_ = -1, textureEnabled_ = -1, texture0_ = -1, cylinder_ = -1;
  GLint worldColumn3_ = -1, pointShape_ = -1, beamTable_ = -1, tableDiffuse_ = -1;
  GLint tableAmbientPower_ = -1, tableSpecular_ = -1, tableEmissive_ = -1;
};

}  // namespace arbolux
