/*
 * Turns the techniques and passes of an effect source into linked GL programs and feeds them their
 * parameters at draw time. An effect is handed out only when every pass links. Values set by name
 * wait in one pair of maps until commitChanges copies them to the pair prepareDraw reads.
 * beginPass commits, records the active pass and tells the device, which then has prepareDraw run
 * for each draw until endPass. The device is reached through the shared token, whose pointer is
 * tested before use.
 */
#include "platform/gl/gl_effect.h"

#include <vector>

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_shader.h"

namespace arbolux {

std::shared_ptr<GlEffect> GlEffect::create(const EffectFileSource& source,
                                           std::shared_ptr<GlContextToken> token,
                                           std::string* errors) {
  std::shared_ptr<GlEffect> effect(new GlEffect(std::move(token)));
  for (const EffectTechniqueSource& t : source.techniques) {
    Technique technique{t.name, {}};
    for (const EffectPassSource& p : t.passes) {
      technique.passes.emplace_back();
      if (!link(p, &technique.passes.back(), errors)) {
        // The unfinished technique is moved in first, so that the destructor can reach its
        // programs; the failed pass holds program 0 and is skipped there.
        effect->techniques_.push_back(std::move(technique));
        return nullptr;  // the destructor frees what was linked
      }
    }
    effect->techniques_.push_back(std::move(technique));
  }
  return effect;
}

// Finds the pass's uniforms; sampler uniforms get texture units from 1 on
// (unit 0 is the device's texture stage 0).
bool GlEffect::link(const EffectPassSource& source, Pass* pass, std::string* errors) {
  std::string log;
  pass->program = linkGlProgram({source.vertex.text, source.vertex.firstLine},
                                {source.fragment.text, source.fragment.firstLine}, &log);
  if (!pass->program) {
    if (errors) *errors = log;
    return false;
  }
  // glUniform1i below writes to the current program, so this one must be current before the
  // samplers get their units.
  glUseProgram(pass->program);
  GLint count = 0;
  glGetProgramiv(pass->program, GL_ACTIVE_UNIFORMS, &count);
  int unit = 1;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(pass->program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                       name);
    GLint location = glGetUniformLocation(pass->program, name);
    if (type == GL_SAMPLER_2D) {
      // The unit stays stored in the program, so prepareDraw only has to bind textures. Two
      // samplers, for example, get units 1 and 2.
      glUniform1i(location, unit);
      pass->samplers[name] = {location, unit++};
    } else if (type == GL_FLOAT) {
      pass->floats[name] = location;
    }
  }
  pass->world = glGetUniformLocation(pass->program, "world");
  pass->view = glGetUniformLocation(pass->program, "view");
  pass->projection = glGetUniformLocation(pass->program, "projection");
  return true;
}

GlEffect::~GlEffect() {
  if (!token_->device) return;
  // The device drops its references before the programs go, while this object is still whole.
  token_->device->forgetEffect(this);
  for (Technique& t : techniques_)
    for (Pass& p : t.passes)
      if (p.program) glDeleteProgram(p.program);
}

void GlEffect::setFloat(const std::string& name, float value) { floats_[name] = value; }
void GlEffect::setTexture(const std::string& name, Texture* texture) { textures_[name] = texture; }

void GlEffect::commitChanges() {
  committedFloats_ = floats_;
  committedTextures_ = textures_;
}

// The first technique of that name wins. An unknown name returns false and leaves the current
// choice as it was.
bool GlEffect::setTechnique(const std::string& name) {
  for (size_t i = 0; i < techniques_.size(); ++i) {
    if (techniques_[i].name != name) continue;
    technique_ = i;
    return true;
  }
  return false;
}

void GlEffect::begin(uint32_t* passes, uint32_t /*flags*/) {
  if (passes) *passes = static_cast<uint32_t>(techniques_[technique_].passes.size());
}

void GlEffect::beginPass(uint32_t pass) {
  if (pass >= techniques_[technique_].passes.size() || !token_->device) return;
  commitChanges();
  activePass_ = static_cast<int>(pass);
  token_->device->beginEffectPass(this);
}

void GlEffect::endPass() {
  if (activePass_ < 0) return;
  // Cleared even when the device is gone, so a second endPass does nothing.
  activePass_ = -1;
  if (token_->device) token_->device->endEffectPass(this);
}

void GlEffect::end() {}

void GlEffect::prepareDraw(GlDevice& device, const Matrix4& world, const Matrix4& view,
                           const Matrix4& projection) {
  if (activePass_ < 0) return;
  const Pass& pass = techniques_[technique_].passes[static_cast<size_t>(activePass_)];
  device.useProgram(pass.program);
  for (const auto& [name, value] : committedFloats_) {
    auto it = pass.floats.find(name);
    if (it != pass.floats.end()) glUniform1f(it->second, value);
  }
  // Walks the pass's samplers, not the committed textures: a sampler with no usable texture gets 0
  // instead of what an earlier pass left on its unit.
  for (const auto& [name, binding] : pass.samplers) {
    auto it = committedTextures_.find(name);
    GlTexture* texture = it == committedTextures_.end() ? nullptr : device.liveTexture(it->second);
    glActiveTexture(GL_TEXTURE0 + binding.second);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->texture() : 0);
    glBindSampler(binding.second, device.sampler0());
  }
  glActiveTexture(GL_TEXTURE0);
  // Row-major data sent untransposed reads as the transpose in GLSL, so matrix * column vector
  // there equals row vector * matrix here.
  if (pass.world >= 0) glUniformMatrix4fv(pass.world, 1, GL_FALSE, world.data());
  if (pass.view >= 0) glUniformMatrix4fv(pass.view, 1, GL_FALSE, view.data());
  if (pass.projection >= 0) glUniformMatrix4fv(pass.projection, 1, GL_FALSE, projection.data());
}

}  // namespace arbolux
