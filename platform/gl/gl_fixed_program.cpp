/*
 * Holds the GLSL program that stands in for fixed-function transform, lighting, texturing and fog,
 * and the code that feeds it. Instance data reaches the shader in one of two layouts: wide, with
 * the whole material in each instance, or beams, with a shape, a colour and an index into material
 * tables. create links the program and looks up its uniforms; after that the upload methods write
 * to whichever program is current, so this one must be in use when they are called. The attribute
 * functions likewise act on the vertex array and array buffer bound at the time.
 */
#include "platform/gl/gl_fixed_program.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gl/gl_shader.h"

namespace arbolux {

namespace {

// takeInstance runs first and fills the shared material and size variables from either layout, so
// the later steps need not know which one is in use. A beam's material index at or past the
// table's count falls back to entry 0. With radii 2 and 4 and length 10, shapeCylinder gives a
// vertex at z = 0 the radius 3, and moves one at z = 0.5 to radius 4 and z = 5. Normals keep an
// arbitrary positive length until light normalises them, which is why the matrices before it may
// skip the division by the determinant.
const char* const kVertexStage = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inWorld0;
layout(location = 4) in vec4 inWorld1;
layout(location = 5) in vec4 inWorld2;
layout(location = 6) in vec4 inDiffuse;
layout(location = 7) in vec4 inAmbientPower;
layout(location = 8) in vec4 inSpecularRadius1;
layout(location = 9) in vec4 inEmissiveRadius2;
layout(location = 10) in float inLength;
// Retained beams (beamInstances): the shape and the look of each beam, its
// material from the tables of the buffer's materials.
layout(location = 11) in vec2 inBeamSize;  // radius, length
layout(location = 12) in vec3 inBeamColour;  // a file's colour; red < 0: a folder
layout(location = 13) in uint inBeamMaterial;

uniform vec4 worldColumn3;
uniform bool beamInstances;
// Per material: diffuse, (ambient, power), specular, emissive.
uniform vec4 folderMaterials[32];  // kMaxBeamMaterials of each kind
uniform vec4 fileMaterials[32];
uniform int folderMaterialCount;
uniform int fileMaterialCount;
uniform bool cylinder;
uniform bool pointShape;  // one point at the centre of each instance
uniform mat4 view;
uniform mat4 projection;
uniform mat3 viewNormal;
uniform bool lighting;
uniform bool specularEnable;
uniform bool lightEnabled;
uniform vec3 lightDirection;  // towards the light, view space
uniform vec3 lightDiffuse;
uniform vec3 lightSpecular;
uniform vec3 lightAmbient;
uniform vec3 globalAmbient;

out vec4 vColor;
out vec3 vSpecular;
out vec2 vTexCoord;
out float vDepth;

// The instance's material and cylinder, as the wide layout carries them.
vec4 diffuse, ambientPower, specularRadius1, emissiveRadius2;
float cylinderLength;

void takeInstance() {
  if (!beamInstances) {
    diffuse = inDiffuse;
    ambientPower = inAmbientPower;
    specularRadius1 = inSpecularRadius1;
    emissiveRadius2 = inEmissiveRadius2;
    cylinderLength = inLength;
    return;
  }
  bool folder = inBeamColour.r < 0.0;
  uint count = uint(folder ? folderMaterialCount : fileMaterialCount);
  int k = 4 * int(inBeamMaterial < count ? inBeamMaterial : 0u);
  vec4 m0 = folder ? folderMaterials[k] : fileMaterials[k];
  vec4 m1 = folder ? folderMaterials[k + 1] : fileMaterials[k + 1];
  vec4 m2 = folder ? folderMaterials[k + 2] : fileMaterials[k + 2];
  vec4 m3 = folder ? folderMaterials[k + 3] : fileMaterials[k + 3];
  diffuse = folder ? m0 : vec4(inBeamColour, 1.0);
  ambientPower = vec4(folder ? m1.rgb : inBeamColour, m1.a);
  specularRadius1 = vec4(m2.rgb, inBeamSize.x);
  emissiveRadius2 = vec4(m3.rgb, inBeamSize.x);
  cylinderLength = inBeamSize.y;
}

// The unit cylinder (radius 1, length 1) scaled to this instance. Normals go
// through the adjugate of the scale, so caps stay lit at length 0, and sides
// tilt with the taper.
void shapeCylinder(inout vec3 p, inout vec3 n) {
  float r1 = specularRadius1.w, r2 = emissiveRadius2.w;
  float r = mix(r1, r2, p.z + 0.5);
  p = vec3(p.xy * r, p.z * cylinderLength);
  n = vec3(n.xy * cylinderLength, n.z * r + (r1 - r2) * length(n.xy));
}

// n times the inverse transpose of the world's 3x3 part, up to a positive factor.
vec3 worldNormal(vec3 n) {
  vec3 r0 = vec3(inWorld0.x, inWorld1.x, inWorld2.x);
  vec3 r1 = vec3(inWorld0.y, inWorld1.y, inWorld2.y);
  vec3 r2 = vec3(inWorld0.z, inWorld1.z, inWorld2.z);
  vec3 c0 = cross(r1, r2), c1 = cross(r2, r0), c2 = cross(r0, r1);
  float orientation = dot(r0, c0) < 0.0 ? -1.0 : 1.0;
  return orientation * (n.x * c0 + n.y * c1 + n.z * c2);
}

// A point stands for its whole beam: lit as the side of the beam that faces
// the eye (the cap when the eye looks along the axis), in view space.
vec3 pointNormal(vec3 viewPosition) {
  vec3 toEye = -viewPosition;
  vec3 axis = (view * vec4(inWorld0.z, inWorld1.z, inWorld2.z, 0.0)).xyz;
  float a2 = dot(axis, axis);
  vec3 side = a2 > 0.0 ? toEye - axis * (dot(toEye, axis) / a2) : toEye;
  return dot(side, side) > 1e-6 * dot(toEye, toEye) ? side : toEye;
}

void light(vec3 n, vec3 viewPosition) {
  float len = length(n);
  vec3 N = len > 0.0 ? n / len : vec3(0.0);
  vec3 ambient = globalAmbient + (lightEnabled ? lightAmbient : vec3(0.0));
  vec3 color = ambientPower.rgb * ambient + emissiveRadius2.rgb;
  vec3 specular = vec3(0.0);
  float ndl = lightEnabled ? dot(N, lightDirection) : 0.0;
  if (ndl > 0.0) {
    color += diffuse.rgb * lightDiffuse * ndl;
    if (specularEnable) {
      vec3 H = normalize(normalize(-viewPosition) + lightDirection);
      float ndh = max(dot(N, H), 0.0);
      float power = ambientPower.a;
      float highlight = power > 0.0 ? pow(ndh, power) : 1.0;
      specular = specularRadius1.rgb * lightSpecular * highlight;
    }
  }
  vColor = vec4(clamp(color, 0.0, 1.0), diffuse.a);
  vSpecular = clamp(specular, 0.0, 1.0);
}

void main() {
  takeInstance();
  vec3 p = pointShape ? vec3(0.0) : inPosition, n = inNormal;
  if (cylinder && !pointShape) shapeCylinder(p, n);
  vec4 lp = vec4(p, 1.0);
  vec4 wp = vec4(dot(lp, inWorld0), dot(lp, inWorld1), dot(lp, inWorld2), dot(lp, worldColumn3));
  vec4 vp = view * wp;
  gl_Position = projection * vp;
  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;  // clip depth 0..w to GL's -w..w
  vDepth = vp.z;
  vTexCoord = inTexCoord;
  if (lighting) {
    light(pointShape ? pointNormal(vp.xyz) : viewNormal * worldNormal(n), vp.xyz);
  } else {
    vColor = vec4(1.0);
    vSpecular = vec3(0.0);
  }
}
)";

// The order matters: the texture scales the lit colour, the highlight is added after it so that a
// dark texture does not dim it, and fog comes last. The fog factor is the share of the surface
// colour that remains. In mode 1 with density 0.5 a depth of 2 gives exp(-1), about 0.37, so some
// 63 percent is fog; in mode 3 a depth of 0.25 keeps 0.75. Alpha is untouched by highlight and
// fog.
const char* const kFragmentStage = R"(#version 330 core
in vec4 vColor;
in vec3 vSpecular;
in vec2 vTexCoord;
in float vDepth;

uniform bool textureEnabled;
uniform sampler2D texture0;
uniform int fogMode;  // 0 none, 1 EXP, 2 EXP2, 3 LINEAR (start 0, end 1)
uniform vec3 fogColor;
uniform float fogDensity;

out vec4 fragColor;

void main() {
  vec4 color = vColor;
  // Render targets are stored bottom-up; texture coordinates have v = 0 at the top.
  if (textureEnabled) color *= texture(texture0, vec2(vTexCoord.x, 1.0 - vTexCoord.y));
  color = clamp(vec4(color.rgb + vSpecular, color.a), 0.0, 1.0);
  if (fogMode != 0) {
    float d = vDepth;
    float f = fogMode == 1 ? exp(-d * fogDensity)
            : fogMode == 2 ? exp(-(d * fogDensity) * (d * fogDensity))
            : 1.0 - d;
    color.rgb = mix(fogColor, color.rgb, clamp(f, 0.0, 1.0));
  }
  fragColor = color;
}
)";

// The cofactor matrix of the upper 3x3 of m times the sign of its determinant,
// in GLSL's column order (so that mat3 * n == n times it as a row vector).
void normalMatrix(const Matrix4& m, float out[9]) {
  // Taking the next two rows and columns cyclically builds the cofactor's sign into the order of
  // the products. c(0, 1), for instance, is m12 * m20 - m10 * m22, with no alternating factor
  // needed.
  auto c = [&m](int i, int j) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    return m.m[i1][j1] * m.m[i2][j2] - m.m[i1][j2] * m.m[i2][j1];
  };
  // Expansion along the first row, reusing the cofactors; only the sign is needed.
  float det = m.m[0][0] * c(0, 0) + m.m[0][1] * c(0, 1) + m.m[0][2] * c(0, 2);
  // The cofactor matrix is the inverse transpose times the determinant. A mirroring matrix has a
  // negative one, which would turn every normal round; the sign undoes that. Nothing is divided,
  // so a determinant of 0 causes no trouble here.
  float sign = det < 0.0f ? -1.0f : 1.0f;
  // Row i of the cofactors lands in column i of the GLSL matrix.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i * 3 + j] = sign * c(i, j);
}

// The light's direction towards the light, carried into view space.
Vector3 viewLightDirection(const Light& light, const Matrix4& view) {
  const Vector3& d = light.direction;
  // The direction is multiplied as a row vector by the upper 3x3 part only, since translation must
  // not affect a direction. The minus turns it round: (0, 0, 1) under an identity view becomes (0,
  // 0, -1).
  float x = -(d.x * view.m[0][0] + d.y * view.m[1][0] + d.z * view.m[2][0]);
  float y = -(d.x * view.m[0][1] + d.y * view.m[1][1] + d.z * view.m[2][1]);
  float z = -(d.x * view.m[0][2] + d.y * view.m[1][2] + d.z * view.m[2][2]);
  float len = std::sqrt(x * x + y * y + z * z);
  // A zero direction cannot be normalised, so it yields the default vector instead of a division
  // by zero.
  return len > 0.0f ? Vector3(x / len, y / len, z / len) : Vector3();
}

void uniformColor(GLint location, const ColorValue& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

// Describes the wide layout to the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER. Data starts at firstInstance, so a draw can begin in the middle of the buffer.
// A divisor of 1 advances once per instance, 0 once per vertex.
void setGlInstanceAttributes(size_t firstInstance, GLuint divisor) {
  const GLsizei stride = sizeof(GlInstance);
  // The order is that of shader locations 3 to 10; entry i feeds location 3 + i.
  const size_t offsets[] = {offsetof(GlInstance, world[0]),        offsetof(GlInstance, world[1]),
                            offsetof(GlInstance, world[2]),        offsetof(GlInstance, diffuse),
                            offsetof(GlInstance, ambientPower),    offsetof(GlInstance, specularRadius1),
                            offsetof(GlInstance, emissiveRadius2), offsetof(GlInstance, length)};
  for (GLuint i = 0; i < 8; ++i) {
    GLuint location = 3 + i;
    glEnableVertexAttribArray(location);
    // Only the last entry, the length, is a single float; the others are groups of four.
    glVertexAttribPointer(location, i == 7 ? 1 : 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsets[i] + firstInstance * stride));
    glVertexAttribDivisor(location, divisor);
  }
}

// The beam layout's shape half. It uses the same locations 3 to 5 for the world columns as the
// wide layout, so the shader's transform code serves both.
void setGlBeamShapeAttributes(size_t firstInstance, GLuint divisor) {
  const GLsizei stride = sizeof(GlBeamShape);
  const size_t base = firstInstance * stride;
  for (GLuint c = 0; c < 3; ++c) {
    glEnableVertexAttribArray(3 + c);
    // Each column is four floats, so column 2 starts 32 bytes into world.
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(GlBeamShape, world) + c * sizeof(float[4])));
    glVertexAttribDivisor(3 + c, divisor);
  }
  glEnableVertexAttribArray(11);
  // Two floats are read from radius on, so length must directly follow radius in GlBeamShape.
  glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(GlBeamShape, radius)));
  glVertexAttribDivisor(11, divisor);
}

void setGlBeamLookAttributes(size_t firstInstance, GLuint divisor) {
  const GLsizei stride = sizeof(InstanceLook);
  const size_t base = firstInstance * stride;
  glEnableVertexAttribArray(12);
  // Reads three floats from red on, so the colour's components must lie next to each other in
  // InstanceLook.
  glVertexAttribPointer(12, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceLook, red)));
  glVertexAttribDivisor(12, divisor);
  glEnableVertexAttribArray(13);
  glVertexAttribIPointer(13, 1, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<const void*>(base + offsetof(InstanceLook, material)));
  glVertexAttribDivisor(13, divisor);
}

// Fills all of the instance but its world columns. The fourth components carry unrelated values:
// alpha, the specular power and the two radii.
void packGlMaterial(const Material& m, GlInstance* instance) {
  auto copy = [](float* out, const ColorValue& c, float w) {
    out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = w;
  };
  copy(instance->diffuse, m.diffuse, m.diffuse.a);
  copy(instance->ambientPower, m.ambient, m.power);
  // Both radii and the length start at 1, which makes shapeCylinder leave the unit cylinder as it
  // is.
  copy(instance->specularRadius1, m.specular, 1.0f);
  copy(instance->emissiveRadius2, m.emissive, 1.0f);
  instance->length = 1.0f;
}

bool GlFixedProgram::create(std::string* log) {
  program_ = linkGlProgram({kVertexStage, 1}, {kFragmentStage, 1}, log);
  if (!program_) return false;
  // A uniform the linker has dropped gives location -1, which glUniform calls silently ignore, so
  // the results need no check.
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  view_ = at("view");
  projection_ = at("projection");
  viewNormal_ = at("viewNormal");
  lighting_ = at("lighting");
  specularEnable_ = at("specularEnable");
  lightEnabled_ = at("lightEnabled");
  lightDirection_ = at("lightDirection");
  lightDiffuse_ = at("lightDiffuse");
  lightSpecular_ = at("lightSpecular");
  lightAmbient_ = at("lightAmbient");
  globalAmbient_ = at("globalAmbient");
  fogMode_ = at("fogMode");
  fogColor_ = at("fogColor");
  fogDensity_ = at("fogDensity");
  textureEnabled_ = at("textureEnabled");
  texture0_ = at("texture0");
  cylinder_ = at("cylinder");
  pointShape_ = at("pointShape");
  worldColumn3_ = at("worldColumn3");
  beamInstances_ = at("beamInstances");
  folderMaterials_ = at("folderMaterials");
  fileMaterials_ = at("fileMaterials");
  folderMaterialCount_ = at("folderMaterialCount");
  fileMaterialCount_ = at("fileMaterialCount");
  glUseProgram(program_);
  // The sampler's unit is part of the program's state, so setting it once is enough. It needs the
  // program current, hence glUseProgram before it.
  glUniform1i(texture0_, 0);
  return true;
}

void GlFixedProgram::destroy() {
  if (program_) glDeleteProgram(program_);
  // Zeroing the name makes a second call do nothing.
  program_ = 0;
}

// Sends everything that is the same for all instances. The normal matrix and the light direction
// are both derived from the view, so a new view needs them sent again even when the light has not
// changed.
void GlFixedProgram::upload(const GlFixedState& s) {
  glUniformMatrix4fv(view_, 1, GL_FALSE, s.view.data());
  glUniformMatrix4fv(projection_, 1, GL_FALSE, s.projection.data());
  float normal[9];
  normalMatrix(s.view, normal);
  glUniformMatrix3fv(viewNormal_, 1, GL_FALSE, normal);
  glUniform1i(lighting_, s.lighting);
  glUniform1i(specularEnable_, s.specularEnable);
  glUniform1i(lightEnabled_, s.lightEnabled);
  Vector3 direction = viewLightDirection(s.light, s.view);
  glUniform3f(lightDirection_, direction.x, direction.y, direction.z);
  uniformColor(lightDiffuse_, s.light.diffuse);
  uniformColor(lightSpecular_, s.light.specular);
  uniformColor(lightAmbient_, s.light.ambient);
  uniformColor(globalAmbient_, s.globalAmbient);
  // The enum's numbers go to the shader as they are and must match its modes: 0 is none, 1 and 2
  // are the exponential kinds, and any other value is treated as linear.
  glUniform1i(fogMode_, static_cast<GLint>(s.fogMode));
  uniformColor(fogColor_, s.fogColor);
  glUniform1f(fogDensity_, s.fogDensity);
  glUniform1i(textureEnabled_, s.textureEnabled);
}

// The instances carry only three world columns, so the fourth is shared by the whole draw;
// instances that differ in it cannot be drawn together. With (0, 0, 0, 1) the world position keeps
// w = 1. When points is true the shader ignores cylinder and uses the instance's centre.
void GlFixedProgram::uploadBatch(bool cylinder, const float worldColumn3[4], bool points) {
  glUniform1i(cylinder_, cylinder);
  glUniform1i(pointShape_, points);
  glUniform4fv(worldColumn3_, 1, worldColumn3);
}

// The table of one kind: as beamMaterialOf reads it, the first material
// for an index beyond it, and the default material when it is empty.
namespace {
GLint packBeamMaterials(const std::vector<Material>& kinds, float table[4 * kMaxBeamMaterials][4]) {
  const std::vector<Material> none{Material{}};
  const std::vector<Material>& used = kinds.empty() ? none : kinds;
  for (size_t k = 0; k < used.size(); ++k) {
    // Packing through GlInstance gives the table the same component order as the wide layout.
    GlInstance packed;
    packGlMaterial(used[k], &packed);
    // Each material takes four rows: material 2 fills rows 8 to 11, matching the shader's index 4
    // * k.
    std::memcpy(table[4 * k], packed.diffuse, sizeof packed.diffuse);
    std::memcpy(table[4 * k + 1], packed.ambientPower, sizeof packed.ambientPower);
    // The 1 in the fourth component here and in the emissive row goes unused, because takeInstance
    // puts the beam's own radius there.
    std::memcpy(table[4 * k + 2], packed.specularRadius1, sizeof packed.specularRadius1);
    std::memcpy(table[4 * k + 3], packed.emissiveRadius2, sizeof packed.emissiveRadius2);
  }
  return static_cast<GLint>(used.size());
}
}  // namespace

bool GlFixedProgram::uploadBeamMaterials(const BeamMaterials* materials) {
  // Null selects the wide layout, and the tables are then not read. The flag is set before the
  // size check, so it changes even when the call returns false.
  glUniform1i(beamInstances_, materials != nullptr);
  if (!materials) return true;
  // The local table and the shader's arrays have fixed room; 32 vec4 at four per material make
  // eight of each kind.
  if (materials->folders.size() > kMaxBeamMaterials || materials->files.size() > kMaxBeamMaterials)
    return false;
  float table[4 * kMaxBeamMaterials][4] = {};
  const GLint folders = packBeamMaterials(materials->folders, table);
  // The count is in vec4, so three folders send 12.
  glUniform4fv(folderMaterials_, 4 * folders, &table[0][0]);
  glUniform1i(folderMaterialCount_, folders);
  // The table is reused. Folder rows beyond the files' own may remain in it, but only the first 4
  // * files rows are sent.
  const GLint files = packBeamMaterials(materials->files, table);
  glUniform4fv(fileMaterials_, 4 * files, &table[0][0]);
  glUniform1i(fileMaterialCount_, files);
  return true;
}

}  // namespace arbolux
