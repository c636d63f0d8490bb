/*
 * Defines the colours, materials, lights and numbered states that callers and devices exchange;
 * the null device also uses the state numbers as map keys and writes them into its call texts.
 * State values are 32-bit integers, so a float state such as FogDensity goes in through floatBits
 * and comes back through bitsFloat.
 */
#pragma once
// Render-state vocabulary of the device. The numeric values are part of the
// interface: states travel as plain numbers (setRenderState, the NullDevice's
// record), so a value never changes meaning.
#include <cstdint>

#include "math/vector.h"

namespace arbolux {

using Color = uint32_t;  // 0xAARRGGBB

struct ColorValue {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  // Compares exactly, without tolerance; a NaN channel makes a colour unequal even to itself.
  bool operator==(const ColorValue&) const = default;
};
// Maps each byte from 0..255 to 0..1: 0x80FF0000 gives r 1, g 0, b 0 and a about 0.502.
ColorValue colorValueFromArgb(Color argb);

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0.0f;
  bool operator==(const Material&) const = default;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Light {
  LightType type = LightType::Directional;
  ColorValue diffuse, specular, ambient;
  Vector3 position, direction;
  float range = 0.0f, falloff = 0.0f;
  float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
  float theta = 0.0f, phi = 0.0f;
};

enum class TransformState : uint32_t { View = 2, Projection = 3, World = 256 };

enum class RenderState : uint32_t {
  ZEnable = 7,
  FillMode = 8,
  ZWriteEnable = 14,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  AlphaBlendEnable = 27,
  FogEnable = 28,
  SpecularEnable = 29,
  FogColor = 34,
  FogTableMode = 35,
  FogDensity = 38,  // the bits of a 32-bit float
  Lighting = 137,
  Ambient = 139,
};

// Unscoped, so these constants pass as uint32_t state values without a cast.
enum : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum : uint32_t {
  BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCCOLOR = 3, BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6, BLEND_DESTALPHA = 7, BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9, BLEND_INVDESTCOLOR = 10,
};

enum class SamplerState : uint32_t { MagFilter = 5, MinFilter = 6, MipFilter = 7 };
enum : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };

// Single bits to be combined: target and z-buffer together make 3.
enum : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

uint32_t floatBits(float f);
float bitsFloat(uint32_t bits);

}  // namespace arbolux
