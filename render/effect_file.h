#pragma once
// Parser of our effect text format (see render/effect.h): techniques of
// passes, each pass a GLSL vertex stage and a GLSL fragment stage.
#include <optional>
#include <string>
#include <vector>

namespace arbolux {

struct EffectStageSource {
  std::string text;
  int firstLine = 0;  // line of the file where the stage's text begins (1-based)
};

struct EffectPassSource {
  EffectStageSource vertex, fragment;
};

struct EffectTechniqueSource {
  std::string name;
  std::vector<EffectPassSource> passes;
};

struct EffectFileSource {
  std::vector<EffectTechniqueSource> techniques;
  const EffectTechniqueSource* find(const std::string& name) const;
};

// Null with a message ("file(line): ...") in *error on a malformed text.
std::optional<EffectFileSource> parseEffectText(const std::string& text, const std::string& fileName,
                                                std::string* error);
// Reads and parses a file; a missing file is an error too.
std::optional<EffectFileSource> loadEffectFile(const std::string& path, std::string* error);

}  // namespace arbolux
