#pragma once
// The GLSL program that stands in for the fixed-function pipeline: per-vertex
// lighting with one directional light, texture stage 0 modulated, fog.
//
// Vertex attributes: position 0, normal 1, texcoord0 2; per instance 3..10
// (see GlInstance). Matrices are uploaded row-major as they are, so `M * v`
// in GLSL is the row vector v times the row-major M.
#include <epoxy/gl.h>

#include <cstddef>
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

// Retained beams live in two buffers of their own: the shape of each beam
// (GlBeamShape) and its look (InstanceLook, 16 bytes), so that a change of looks
// uploads the looks alone. The program takes a beam's material from tables
// of the buffer's materials, kMaxBeamMaterials of each kind at most.
struct GlBeamShape {
  float world[3][4];  // columns 0..2 of the world matrix; column 3 is (0, 0, 0, 1)
  float radius, length;
};
static_assert(sizeof(GlBeamShape) == 14 * sizeof(float));
inline constexpr size_t kMaxBeamMaterials = 8;
// The attributes of the shapes (locations 3..5 and 11) or of the looks (12
// and 13) at the bound GL_ARRAY_BUFFER, from its instance firstInstance on,
// advancing per instance (divisor 1) or per vertex (divisor 0).
void setGlBeamShapeAttributes(size_t firstInstance, GLuint divisor);
void setGlBeamLookAttributes(size_t firstInstance, GLuint divisor);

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
  // points: every instance drawn as one point at its centre (GL_POINTS).
  void uploadBatch(bool cylinder, const float worldColumn3[4], bool points = false);
  // Instances of retained beams with these materials next (null: instances
  // in the layout of GlInstance); false when there are too many materials.
  bool uploadBeamMaterials(const BeamMaterials* materials);

 private:
  GLuint program_ = 0;
  GLint view_ = -1, projection_ = -1, viewNormal_ = -1, lighting_ = -1, specularEnable_ = -1;
  GLint lightEnabled_ = -1, lightDirection_ = -1, lightDiffuse_ = -1, lightSpecular_ = -1;
  GLint lightAmbient_ = -1, globalAmbient_ = -1, fogMode_ = -1, fogColor_ = -1;
  GLint fogDensity_ = -1, textureEnabled_ = -1, texture0_ = -1, cylinder_ = -1;
  GLint worldColumn3_ = -1, pointShape_ = -1;
  GLint beamInstances_ = -1, folderMaterials_ = -1, fileMaterials_ = -1;
  GLint folderMaterialCount_ = -1, fileMaterialCount_ = -1;
};

}  // namespace arbolux
