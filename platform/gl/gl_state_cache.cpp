/*
 * Remembers the GL state last set and skips calls that would set it again. ensureKnown() has to
 * run before the setters: it fixes state they do not touch and clears the known flags, so that the
 * next call of each setter reaches GL. The remembered values hold only while nobody changes the
 * same state directly. When objects were bound elsewhere, forgetBindings() drops the bindings but
 * keeps the rest, such as viewport and blending.
 */
#include "platform/gl/gl_state_cache.h"

#include "render/render_types.h"

namespace arbolux {

namespace {

GLenum blendFactor(uint32_t factor) {
  switch (factor) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

void enable(GLenum cap, bool on) {
  if (on) glEnable(cap);
  else glDisable(cap);
}

}  // namespace

void GlStateCache::ensureKnown() {
  if (valid_) return;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_PRIMITIVE_RESTART);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glBlendEquation(GL_FUNC_ADD);
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  // Attributes a mesh lacks read these constants: no normal, texture coordinate 0.
  glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
  glVertexAttrib2f(2, 0.0f, 0.0f);
  forgetBindings();
  // The values beside these flags may be stale; with the flags down they are not relied on.
  knownViewport_ = knownDepth_ = knownDepthWrite_ = knownCull_ = knownFill_ = knownBlend_ = false;
  valid_ = true;
}

// The next framebuffer, program, vertex array or texture call binds even if its argument equals
// the remembered one.
void GlStateCache::forgetBindings() {
  knownFramebuffer_ = knownProgram_ = knownVao_ = knownTexture_ = false;
}

void GlStateCache::framebuffer(GLuint fbo) {
  if (knownFramebuffer_ && framebuffer_ == fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  framebuffer_ = fbo;
  knownFramebuffer_ = true;
}

void GlStateCache::viewport(GLint x, GLint y, GLsizei w, GLsizei h, float minZ, float maxZ) {
  if (knownViewport_ && viewport_[0] == x && viewport_[1] == y && viewport_[2] == w &&
      viewport_[3] == h && depthRange_[0] == minZ && depthRange_[1] == maxZ)
    return;
  glViewport(x, y, w, h);
  glDepthRange(minZ, maxZ);
  viewport_[0] = x; viewport_[1] = y; viewport_[2] = w; viewport_[3] = h;
  depthRange_[0] = minZ; depthRange_[1] = maxZ;
  knownViewport_ = true;
}

// Test and write are tracked apart: going from (true, true) to (true, false) sends only
// glDepthMask. With the test off GL writes no depth either, whatever the mask says.
void GlStateCache::depth(bool test, bool write) {
  if (!knownDepth_ || depthTest_ != test) {
    enable(GL_DEPTH_TEST, test);
    depthTest_ = test;
    knownDepth_ = true;
  }
  if (!knownDepthWrite_ || depthWrite_ != write) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write;
    knownDepthWrite_ = true;
  }
}

// Front faces are clockwise, so culling counter-clockwise faces culls back faces.
void GlStateCache::cull(uint32_t cullMode) {
  if (knownCull_ && cull_ == cullMode) return;
  // Any other mode turns culling off and leaves the face as it was; cull_ still records the mode,
  // so a return to CULL_CW or CULL_CCW sets the face again.
  enable(GL_CULL_FACE, cullMode == CULL_CW || cullMode == CULL_CCW);
  if (cullMode == CULL_CCW) glCullFace(GL_BACK);
  if (cullMode == CULL_CW) glCullFace(GL_FRONT);
  cull_ = cullMode;
  knownCull_ = true;
}

void GlStateCache::fill(uint32_t fillMode) {
  if (knownFill_ && fill_ == fillMode) return;
  GLenum mode = fillMode == FILL_WIREFRAME ? GL_LINE : fillMode == FILL_POINT ? GL_POINT : GL_FILL;
  glPolygonMode(GL_FRONT_AND_BACK, mode);
  fill_ = fillMode;
  knownFill_ = true;
}

void GlStateCache::blend(bool on, uint32_t src, uint32_t dest) {
  if (knownBlend_ && blend_ == on && src_ == src && dest_ == dest) return;
  enable(GL_BLEND, on);
  // The factors are sent even with blending off, which keeps src_ and dest_ true to GL.
  glBlendFunc(blendFactor(src), blendFactor(dest));
  blend_ = on;
  src_ = src;
  dest_ = dest;
  knownBlend_ = true;
}

void GlStateCache::program(GLuint program) {
  if (knownProgram_ && program_ == program) return;
  glUseProgram(program);
  program_ = program;
  knownProgram_ = true;
}

void GlStateCache::vertexArray(GLuint vao) {
  if (knownVao_ && vao_ == vao) return;
  glBindVertexArray(vao);
  vao_ = vao;
  knownVao_ = true;
}

void GlStateCache::texture0(GLuint texture, GLuint sampler) {
  // A bound sampler object overrides the texture's own filter and wrap settings, so the two are
  // compared as a pair; sampler 0 hands control back to the texture.
  if (knownTexture_ && texture0_ == texture && sampler0_ == sampler) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, sampler);
  texture0_ = texture;
  sampler0_ = sampler;
  knownTexture_ = true;
}

}  // namespace arbolux
