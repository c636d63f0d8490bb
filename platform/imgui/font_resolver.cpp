/*
 * Asks fontconfig for the closest font and accepts the answer only if its file extension is one
 * the rasteriser reads. An unusable answer leads to a second request for the sans face at the same
 * weight, and then to an empty path. Fontconfig answers with a near match, so the file may belong
 * to another family than the one named.
 */
#include "platform/imgui/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace arbolux {

namespace {

// Files the glyph rasteriser reads: TrueType and OpenType (also CFF outlines).
bool readableFontFile(const std::string& path) {
  // "Sans.TTF" passes and "sans.ttf.gz" does not. The empty path of a failed match() has no dot,
  // so it fails here and moves resolveFontFile() on.
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::string match(const std::string& family, int weight) {
  if (!FcInit()) return {};
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    &FcPatternDestroy);
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig has its own weight scale, on which OpenType 400 is 80 and 700 is 200.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // FcFontMatch() expects both substitutions first, the configured aliases and then the defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> found(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  if (!found) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // The string belongs to the found pattern; the return value copies it before the pattern is
  // destroyed.
  return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string resolveFontFile(const std::string& face, int weight) {
  std::string file = match(face.empty() ? "sans-serif" : face, weight);
  if (readableFontFile(file)) return file;
  file = match("sans-serif", weight);
  if (readableFontFile(file)) return file;
  return {};
}

}  // namespace arbolux
