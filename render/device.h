#pragma once
// The drawing device: a fixed-function style interface (transforms, render
// states, one directional light, materials, texture stage 0, render targets).
// GlDevice implements it on OpenGL 3.3; NullDevice keeps the state on the CPU
// for tests and window-less runs.
//
// Conventions: row-major matrices with row vectors, left-handed coordinates,
// clip depth 0..1, clockwise front faces, viewports from the top-left corner.
// A clear covers the viewport only; setting a render target resets the
// viewport to the target's size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/matrix.h"
#include "render/beam_instance.h"
#include "render/render_types.h"

namespace arbolux {

class Mesh;
class Effect;

// A texture that can be drawn into (RGBA 16-bit float, with its own depth buffer).
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// Beam instances kept in device memory (see drawInstances).
class InstanceBuffer {
 public:
  virtual ~InstanceBuffer() = default;
  virtual size_t size() const = 0;  // instances it holds
};

// A render target: level 0 of a texture, or the back buffer.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// The size of the back buffer, as the device notifications give it.
struct SurfaceDesc {
  int width = 0, height = 0;
};

// Settings proposed for a device being created; the owner's callback may change them.
enum : uint32_t {
  CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
  CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
  CREATE_PUREDEVICE = 0x10,
};
struct DeviceSettings {
  bool windowed = true;
  int width = 0, height = 0;
  uint32_t behaviorFlags = CREATE_HARDWARE_VERTEXPROCESSING;
};

// What the device reports of itself, for the acceptability checks.
struct DeviceCaps {
  bool postPixelShaderBlending = true;  // blending into textures of the back-buffer format
  bool cubeTextures = true;
  bool floatCubeRenderTargets = true;   // 32-bit float RGBA cube render targets
  bool depth16 = true;                  // a 16-bit depth buffer
  bool depthStencilMatch = true;        // that depth buffer works with the back-buffer format
  bool hardwareTransformAndLight = true;
  bool pureDevice = true;
  uint32_t pixelShaderVersion = 0x0303;  // major << 8 | minor
  uint32_t vertexShaderVersion = 0x0303;
  std::string renderer;                  // the GL renderer string, for logs
};

// How finely a mesh is drawn: as it is, or (a cylinder) with the coarse
// geometry of render/draw_detail.h. Whoever draws decides; the device draws
// what it is asked.
enum class MeshDetail : uint8_t { full, coarse };

// Statistics of the last completed frame (between two present() calls).
struct DeviceStats {
  uint64_t drawCalls = 0;        // GL draw calls issued
  uint64_t subsetDraws = 0;      // drawSubset calls received
  uint64_t cylinderDraws = 0;    // of them of cylinders, in full or coarse
  uint64_t coarseCylinders = 0;  // of them asked for with the coarse geometry
  uint64_t triangles = 0;        // drawn through drawSubset and drawInstances (foreign GL code's are not seen)
  uint64_t instanceDraws = 0;    // drawInstances calls received
  uint64_t beamsDrawn = 0;       // instances drawn as triangles
  uint64_t points = 0;           // instances drawn as points
};

class Device {
 public:
  virtual ~Device() = default;

  virtual void clear(uint32_t flags, Color color, float z, uint32_t stencil) = 0;

  virtual std::shared_ptr<Texture> createRenderTargetTexture(int width, int height) = 0;
  // Level 0 of a texture made by createRenderTargetTexture (holds the texture).
  virtual std::shared_ptr<Surface> surfaceOf(const std::shared_ptr<Texture>& texture) = 0;
  virtual std::shared_ptr<Surface> getRenderTarget(int index) = 0;
  virtual void setRenderTarget(int index, const std::shared_ptr<Surface>& surface) = 0;

  virtual void setTransform(TransformState state, const Matrix4& m) = 0;
  virtual Matrix4 getTransform(TransformState state) const = 0;
  virtual void setRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t getRenderState(RenderState state) const = 0;
  virtual void setSamplerState(int sampler, SamplerState state, uint32_t value) = 0;
  virtual uint32_t getSamplerState(int sampler, SamplerState state) const = 0;
  virtual void setMaterial(const Material& material) = 0;
  virtual Material getMaterial() const = 0;
  virtual void setLight(int index, const Light& light) = 0;
  virtual void lightEnable(int index, bool enable) = 0;
  virtual void setTexture(int stage, Texture* texture) = 0;
  virtual Texture* getTexture(int stage) const = 0;
  virtual void setViewport(const Viewport& viewport) = 0;
  virtual Viewport getViewport() const = 0;

  virtual void beginScene() = 0;
  virtual void endScene() = 0;
  // Draws subset of mesh with the current world transform, material, states
  // (or with the effect pass that is active), a cylinder in the detail asked
  // for (other meshes have one detail).
  virtual void drawSubset(const Mesh& mesh, uint32_t subset, MeshDetail detail) = 0;
  void drawSubset(const Mesh& mesh, uint32_t subset) { drawSubset(mesh, subset, MeshDetail::full); }

  // Retained beams. A buffer of count instances (null when none can be
  // made), drawn with materials; writeInstances fills [first, first + count).
  virtual std::unique_ptr<InstanceBuffer> createInstanceBuffer(size_t count,
                                                               const BeamMaterials& materials) = 0;
  virtual void writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                              size_t count) = 0;
  // The looks alone of instances [first, first + count).
  virtual void writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                          size_t count) = 0;
  // Draws the instances of the ranges, in order, as shape, under the current
  // view, projection, light, fog, fill and depth states, lit and culled as
  // the mesh renderer draws a beam (the world transform is the instance's).
  // A full beam is drawn exactly as drawSubset draws its 16 x 2 cylinder
  // mesh with its material. A point is one pixel at the beam's centre, lit as
  // the side that faces the eye.
  virtual void drawInstances(const InstanceBuffer& buffer, BeamShape shape,
                             const InstanceRange* ranges, size_t rangeCount) = 0;

  // Copies the colour of one render-target texture's surface into another
  // of the same size, and its depth inside depthArea (a rectangle from the
  // top-left corner; empty: no depth), exactly; false (nothing copied) when
  // the surfaces are not such a pair.
  virtual bool copySurface(const Surface& from, const Surface& to, const Viewport& depthArea) = 0;
  // Colour and all of the depth.
  bool copySurface(const Surface& from, const Surface& to) {
    return copySurface(from, to, Viewport{0, 0, from.width(), from.height(), 0.0f, 1.0f});
  }

  // Compiles an effect file of our own format; on failure returns null and
  // fills errors with the compiler's text.
  virtual std::shared_ptr<Effect> createEffectFromFile(const std::string& path,
                                                        std::string* errors) = 0;

  // Ends pending batched work (before foreign GL code draws, before present,
  // before reading pixels) and marks GL state as unknown afterwards.
  virtual void flush() = 0;
  virtual DeviceCaps caps() const = 0;
  virtual DeviceStats stats() const { return {}; }
  // Reads the back buffer as RGBA8 rows from the top; empty when not possible.
  virtual bool readBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba) {
    (void)width; (void)height; (void)rgba;
    return false;
  }
};

}  // namespace arbolux
