/*
 * Builds a beam's material in two steps: a base from its colour or its file kind, then the look
 * applied on top. Fading blends the lit colours toward a pale background, while a match and a
 * highlight add to the emissive part only, so the looks can be combined in one material.
 * beamLookMaterial joins the two steps for a single beam.
 */
#include "beamtree/beam_materials.h"

#include "tree/file_kind.h"

namespace arbolux {

namespace {

// The background the faded beams lean toward, and how far.
constexpr ColorValue kFadeTarget{0.78f, 0.87f, 0.97f, 1.0f};
constexpr float kFade = 0.75f;
constexpr ColorValue kMatchGlow{0.22f, 0.22f, 0.22f, 1.0f};
constexpr ColorValue kHighlightGlow{0.5f, 0.0f, 0.5f, 1.0f};  // the marked box's magenta, softer

// Linear blend: t of 0 keeps c and 1 gives target, while alpha stays c's. A faded folder's red
// goes from 0.689 to 0.689 + 0.091 * 0.75, about 0.757.
ColorValue toward(const ColorValue& c, const ColorValue& target, float t) {
  return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
          c.a};
}

// Sums are not clamped, and alpha is left alone so that a glow can't change opacity.
ColorValue plus(const ColorValue& c, const ColorValue& glow) {
  return {c.r + glow.r, c.g + glow.g, c.b + glow.b, c.a};
}

}  // namespace

Material folderBeamMaterial() {
  Material m;
  m.diffuse = {0.689f, 0.689f, 0.689f, 1.0f};
  m.ambient = {0.689f, 0.689f, 0.689f, 1.0f};
  m.specular = {1.0f, 1.0f, 1.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  m.power = 60.0f;
  return m;
}

Material fileBeamMaterial(float red, float green) {
  Material m;
  m.diffuse = {red, green, 0.0f, 1.0f};
  m.ambient = {red, green, 0.0f, 1.0f};
  m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  m.power = 5.0f;
  return m;
}

Material beamMaterialOf(const BeamColour& colour) {
  switch (colour.kind) {
    case BeamColour::Kind::folder:
      return folderBeamMaterial();
    case BeamColour::Kind::file:
      return fileBeamMaterial(colour.red, colour.green);
    case BeamColour::Kind::none:
      break;
  }
  return Material{};
}

Material fileKindMaterial(FileKind kind) {
  static const ColorValue kColours[kFileKinds] = {
      {0.80f, 0.45f, 0.10f, 1.0f},  // archives: orange brown
      {0.20f, 0.70f, 0.25f, 1.0f},  // images: green
      {0.55f, 0.25f, 0.80f, 1.0f},  // video: violet
      {0.05f, 0.65f, 0.70f, 1.0f},  // audio: teal
      {0.20f, 0.35f, 0.90f, 1.0f},  // documents: blue
      {0.95f, 0.82f, 0.10f, 1.0f},  // source code: yellow
      {0.90f, 0.12f, 0.12f, 1.0f},  // executables and libraries: red
      {0.55f, 0.35f, 0.40f, 1.0f},  // others: mauve
  };
  Material m = fileBeamMaterial(0.0f, 0.0f);
  m.diffuse = m.ambient = kColours[static_cast<size_t>(kind)];
  return m;
}

Material lookedMaterial(Material m, const BeamLook& look) {
  if (look.faded) {
    m.diffuse = toward(m.diffuse, kFadeTarget, kFade);
    m.ambient = toward(m.ambient, kFadeTarget, kFade);
    // Without this a faded folder would keep its sharp white highlight; file materials have none
    // to lose.
    m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  if (look.matched) m.emissive = plus(m.emissive, kMatchGlow);
  // Adds to what the match left: a beam both matched and highlighted glows with 0.72, 0.22, 0.72.
  if (look.highlighted) m.emissive = plus(m.emissive, kHighlightGlow);
  return m;
}

// byType changes files only, so a folder keeps its own colour even then. The name and execute bit
// are read just in that case.
Material beamLookMaterial(const BeamColour& colour, const BeamLook& look, bool isFile,
                          std::string_view name, bool executable) {
  return lookedMaterial(look.byType && isFile ? fileKindMaterial(fileKindOf(name, executable))
                                              : beamMaterialOf(colour),
                        look);
}

}  // namespace arbolux
