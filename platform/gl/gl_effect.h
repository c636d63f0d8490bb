#pragma once
// An effect of our file format compiled into one GL program per pass.
// Parameters are uniforms: floats by name, textures bound to the sampler
// uniform of that name. Values set take effect at beginPass or commitChanges.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/matrix.h"
#include "platform/gl/gl_resources.h"
#include "render/effect.h"
#include "render/effect_file.h"

namespace arbolux {

class GlEffect final : public Effect {
 public:
  // Null with the compiler's or linker's text in *errors.
  static std::shared_ptr<GlEffect> create(const EffectFileSource& source,
                                          std::shared_ptr<GlContextToken> token,
                                          std::string* errors);
  ~GlEffect() override;

  void setFloat(const std::string& name, float value) override;
  void setTexture(const std::string& name, Texture* texture) override;
  void commitChanges() override;
  bool setTechnique(const std::string& name) override;
  void begin(uint32_t* passes, uint32_t flags) override;
  void beginPass(uint32_t pass) override;
  void endPass() override;
  void end() override;

  // Makes the active pass's program current with the committed parameters
  // (called by the device for each draw in the pass). Optional uniforms
  // "world", "view" and "projection" receive the device's transforms.
  void prepareDraw(GlDevice& device, const Matrix4& world, const Matrix4& view,
                   const Matrix4& projection);

 private:
  struct Pass {
    GLuint program = 0;
    std::map<std::string, GLint> floats;
    std::map<std::string, std::pair<GLint, int>> samplers;  // location, texture unit
    GLint world = -1, view = -1, projection = -1;
  };
  struct Technique {
    std::string name;
    std::vector<Pass> passes;
  };
  explicit GlEffect(std::shared_ptr<GlContextToken> token) : token_(std::move(token)) {}
  static bool link(const EffectPassSource& source, Pass* pass, std::string* errors);

  std::shared_ptr<GlContextToken> token_;
  std::vector<Technique> techniques_;
  size_t technique_ = 0;
  int activePass_ = -1;
  std::map<std::string, float> floats_, committedFloats_;
  std::map<std::string, Texture*> textures_, committedTextures_;
};

}  // namespace arbolux
