/*
 * Turns effect text into techniques, passes and stage sources, one line at a time. A state machine
 * decides whether a line is a keyword or GLSL to be copied: take() handles lines inside a stage
 * and hands keywords outside one to takeKeyword(), and the first bad line ends the parse with a
 * message. Loading a file only adds reading it, with the path as the name in messages.
 */
#include "render/effect_file.h"

#include <sstream>

#include "base/asset_file.h"

namespace arbolux {

namespace {

std::string trimmed(const std::string& line) {
  // The carriage return is here so that files with CRLF line ends give the same keywords.
  const char* space = " \t\r";
  size_t first = line.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(space) - first + 1);
}

// The keyword of a line and what follows it ("technique fade" -> "technique", "fade").
std::pair<std::string, std::string> splitKeyword(const std::string& line) {
  std::string t = trimmed(line);
  size_t gap = t.find_first_of(" \t");
  if (gap == std::string::npos) return {t, {}};
  return {t.substr(0, gap), trimmed(t.substr(gap))};
}

class EffectParser {
 public:
  EffectParser(const std::string& fileName, std::string* error) : file_(fileName), error_(error) {}

  std::optional<EffectFileSource> parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      if (!take(line)) return std::nullopt;
    }
    // 'end' returns to Technique, so these three states mean that the text ran out inside a pass.
    if (state_ == State::Vertex || state_ == State::Fragment || state_ == State::Pass)
      return fail("the pass is not closed with 'end'");
    if (result_.techniques.empty()) return fail("no technique");
    // An empty technique shows up only here, since one 'technique' line may directly follow
    // another.
    for (const auto& t : result_.techniques)
      if (t.passes.empty()) return fail("technique '" + t.name + "' has no pass");
    return std::move(result_);
  }

 private:
  enum class State { Outside, Technique, Pass, Vertex, Fragment };

  bool take(const std::string& line) {
    auto [keyword, rest] = splitKeyword(line);
    // A stage closes only on the bare keyword; 'fragment x' or 'end;' stays GLSL.
    if (state_ == State::Vertex && keyword == "fragment" && rest.empty()) {
      state_ = State::Fragment;
      stage(&pass().fragment);
      return true;
    }
    if (state_ == State::Fragment && keyword == "end" && rest.empty()) {
      state_ = State::Technique;
      return true;
    }
    if (state_ == State::Vertex || state_ == State::Fragment) {
      // The untrimmed line is kept, blank and comment lines too, so line n of the text is line
      // firstLine + n - 1 of the file.
      current_->text += line;
      current_->text += '\n';
      return true;
    }
    if (keyword.empty() || keyword.rfind("//", 0) == 0) return true;
    return takeKeyword(keyword, rest);
  }

  bool takeKeyword(const std::string& keyword, const std::string& rest) {
    if (keyword == "technique") {
      if (rest.empty()) return failLine("a technique needs a name");
      if (state_ == State::Pass) return failLine("the pass has no vertex stage");
      result_.techniques.push_back({rest, {}});
      state_ = State::Technique;
      return true;
    }
    if (keyword == "pass" && (state_ == State::Technique)) {
      result_.techniques.back().passes.emplace_back();
      state_ = State::Pass;
      return true;
    }
    if (keyword == "vertex" && state_ == State::Pass && rest.empty()) {
      state_ = State::Vertex;
      stage(&pass().vertex);
      return true;
    }
    return failLine("unexpected '" + keyword + "'");
  }

  EffectPassSource& pass() { return result_.techniques.back().passes.back(); }
  void stage(EffectStageSource* s) {
    current_ = s;
    s->firstLine = lineNo_ + 1;
  }

  bool failLine(const std::string& message) {
    *error_ = file_ + "(" + std::to_string(lineNo_) + "): " + message;
    return false;
  }
  std::nullopt_t fail(const std::string& message) {
    *error_ = file_ + ": " + message;
    return std::nullopt;
  }

  std::string file_;
  std::string* error_;
  EffectFileSource result_;
  State state_ = State::Outside;
  EffectStageSource* current_ = nullptr;
  int lineNo_ = 0;
};

}  // namespace

const EffectTechniqueSource* EffectFileSource::find(const std::string& name) const {
  // Among duplicate names the first wins; the pointer lasts only while techniques is left
  // unchanged.
  for (const auto& t : techniques)
    if (t.name == name) return &t;
  return nullptr;
}

std::optional<EffectFileSource> parseEffectText(const std::string& text, const std::string& fileName,
                                                std::string* error) {
  // The parser writes through error_ unchecked, so a null error is replaced by a local string.
  std::string ignored;
  return EffectParser(fileName, error ? error : &ignored).parse(text);
}

std::optional<EffectFileSource> loadEffectFile(const std::string& path, std::string* error) {
  std::string text, reason;
  if (!readAssetFile(path, &text, &reason)) {
    if (error) *error = "cannot open effect file '" + path + "': " + reason;
    return std::nullopt;
  }
  return parseEffectText(text, path, error);
}

}  // namespace arbolux
