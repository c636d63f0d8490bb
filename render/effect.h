#pragma once
// A compiled effect: one or more techniques of GLSL passes with named float and
// texture parameters. Files use our own small text format (see assets/sceneFader.fx):
//
//   technique <name>
//   pass
//   vertex
//   ...GLSL vertex stage...
//   fragment
//   ...GLSL fragment stage...
//   end
//
// Uniforms of the stages are the effect's parameters. While a pass is active
// the device draws through it instead of the fixed-function program.
// Vertex attributes: position at location 0, normal 1, texture coordinate 2.
// Optional mat4 uniforms "world", "view" and "projection" receive the device's
// transforms (row-major as stored, so `M * v` is the row vector v times M).
#include <cstdint>
#include <string>

namespace arbolux {

class Texture;

class Effect {
 public:
  virtual ~Effect() = default;
  virtual void setFloat(const std::string& name, float value) = 0;
  virtual void setTexture(const std::string& name, Texture* texture) = 0;
  virtual void commitChanges() = 0;
  virtual bool setTechnique(const std::string& name) = 0;
  virtual void begin(uint32_t* passes, uint32_t flags) = 0;
  virtual void beginPass(uint32_t pass) = 0;
  virtual void endPass() = 0;
  virtual void end() = 0;
};

}  // namespace arbolux
