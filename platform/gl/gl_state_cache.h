#pragma once
// The GL state the device last set, so that redundant GL calls are skipped.
// After invalidate() (foreign GL code ran) everything is set again.
#include <epoxy/gl.h>

#include <cstdint>

namespace arbolux {

class GlStateCache {
 public:
  void invalidate() { valid_ = false; }
  // Sets the states the device never changes (scissor and stencil off, front
  // faces clockwise, ...) and forgets the rest, when the state is unknown.
  void ensureKnown();

  void framebuffer(GLuint fbo);
  void viewport(GLint x, GLint y, GLsizei w, GLsizei h, float minZ, float maxZ);
  void depth(bool test, bool write);
  void cull(uint32_t cullMode);   // CULL_NONE, CULL_CW, CULL_CCW
  void fill(uint32_t fillMode);   // FILL_POINT, FILL_WIREFRAME, FILL_SOLID
  void blend(bool enable, uint32_t src, uint32_t dest);  // BLEND_* factors
  void program(GLuint program);
  void vertexArray(GLuint vao);
  void texture0(GLuint texture, GLuint sampler);
  // For code that binds objects itself (creation, readback, clears).
  void forgetBindings();
  void forgetDepthWrite() { knownDepthWrite_ = false; }

 private:
  bool valid_ = false;
  GLuint framebuffer_ = 0, program_ = 0, vao_ = 0, texture0_ = 0, sampler0_ = 0;
  bool knownFramebuffer_ = false, knownProgram_ = false, knownVao_ = false, knownTexture_ = false;
  GLint viewport_[4] = {};
  float depthRange_[2] = {};
  bool knownViewport_ = false;
  bool depthTest_ = false, depthWrite_ = false, knownDepth_ = false, knownDepthWrite_ = false;
  uint32_t cull_ = 0, fill_ = 0;
  bool blend_ = false;
  uint32_t src_ = 0, dest_ = 0;
  bool knownCull_ = false, knownFill_ = false, knownBlend_ = false;
};

}  // namespace arbolux
