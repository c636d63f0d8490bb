#pragma once
// Everything the drawing of a scene's render list over its background reads,
// compared bit for bit: while a frame's key equals that of the kept picture,
// drawing the list again would give the same colour and depth.
#include <array>
#include <cstdint>
#include <cstring>

#include "math/matrix.h"
#include "render/render_types.h"

namespace arbolux {

// The device states the drawing reads but the renderers do not set themselves.
inline constexpr RenderState kPictureStates[] = {
    RenderState::ZEnable,  RenderState::ZWriteEnable, RenderState::AlphaBlendEnable,
    RenderState::SrcBlend, RenderState::DestBlend,    RenderState::FogEnable,
    RenderState::FogColor, RenderState::FogTableMode, RenderState::FogDensity,
    RenderState::FillMode, RenderState::Ambient,      RenderState::SpecularEnable,
};

struct PictureKey {
  Matrix4 view, projection;
  Viewport viewport;
  int32_t targetWidth = 0, targetHeight = 0;  // the scene texture's size
  uint64_t contentVersion = 0;                // the scene's objects, placement, meshes
  std::array<uint32_t, std::size(kPictureStates)> states{};
  uint32_t judgesDetail = 0;
  uint32_t unused = 0;  // keeps the size a multiple of 8 without padding

  bool operator==(const PictureKey& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// Compared as bytes: no padding may lie between or after the fields.
static_assert(sizeof(PictureKey) ==
                  2 * sizeof(Matrix4) + sizeof(Viewport) + 2 * sizeof(int32_t) + sizeof(uint64_t) +
                      sizeof(uint32_t) * std::size(kPictureStates) + 2 * sizeof(uint32_t),
              "PictureKey has padding");

}  // namespace arbolux
