#pragma once
// The device on OpenGL 3.3 core. Fixed-function states are emulated by one
// GLSL program; consecutive draws of the same geometry under the same states
// are collected and drawn as one instanced draw (world matrix, material and
// cylinder size per instance), which changes nothing visible: the batch is
// drawn before any state really changes, before the render target or the
// geometry changes, at clear, flush, present and readback, and when an effect
// pass begins. Cylinders of equal slices and stacks share one unit geometry.
//
// A cylinder asked for coarse (whoever draws decides, see
// render/draw_detail.h) is drawn with the coarse unit cylinder. While the
// states make the order of opaque faces invisible it joins a list of its own
// next to the batch, drawn at the same points; otherwise it is drawn in its
// place, as a batch of the coarse geometry.
//
// The device interface's conventions hold throughout (render/device.h):
// row-major matrices with row vectors, left-handed coordinates, clip depth
// 0..1, clockwise front faces, viewports from the top-left corner. The GL context must be current
// whenever the device is used, also when it and its objects are destroyed.
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gl/gl_fixed_program.h"
#include "platform/gl/gl_instance_buffer.h"
#include "platform/gl/gl_resources.h"
#include "platform/gl/gl_state_cache.h"
#include "render/device.h"

namespace arbolux {

class GlEffect;

class GlDevice final : public Device {
 public:
  ~GlDevice() override;

  void clear(uint32_t flags, Color color, float z, uint32_t stencil) override;
  std::shared_ptr<Texture> createRenderTargetTexture(int width, int height) override;
  std::shared_ptr<Surface> surfaceOf(const std::shared_ptr<Texture>& texture) override;
  std::shared_ptr<Surface> getRenderTarget(int index) override;
  void setRenderTarget(int index, const std::shared_ptr<Surface>& surface) override;
  void setTransform(TransformState state, const Matrix4& m) override;
  Matrix4 getTransform(TransformState state) const override;
  void setRenderState(RenderState state, uint32_t value) override;
  uint32_t getRenderState(RenderState state) const override;
  void setSamplerState(int sampler, SamplerState state, uint32_t value) override;
  uint32_t getSamplerState(int sampler, SamplerState state) const override;
  void setMaterial(const Material& material) override;
  Material getMaterial() const override { return material_; }
  void setLight(int index, const Light& light) override;
  void lightEnable(int index, bool enable) override;
  void setTexture(int stage, Texture* texture) override;
  Texture* getTexture(int stage) const override;
  void setViewport(const Viewport& viewport) override;
  Viewport getViewport() const override { return viewport_; }
  void beginScene() override {}
  void endScene() override {}
  using Device::drawSubset;
  void drawSubset(const Mesh& mesh, uint32_t subset, MeshDetail detail) override;
  std::unique_ptr<InstanceBuffer> createInstanceBuffer(size_t count,
                                                       const BeamMaterials& materials) override;
  void writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                      size_t count) override;
  void writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                  size_t count) override;
  void drawInstances(const InstanceBuffer& buffer, BeamShape shape, const InstanceRange* ranges,
                     size_t rangeCount) override;
  using Device::copySurface;
  bool copySurface(const Surface& from, const Surface& to, const Viewport& depthArea) override;
  std::shared_ptr<Effect> createEffectFromFile(const std::string& path,
                                               std::string* errors) override;
  void flush() override;
  DeviceCaps caps() const override { return caps_; }
  DeviceStats stats() const override { return lastStats_; }
  bool readBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba) override;

  // The window's drawable size changed; the back buffer follows.
  void resizeBackBuffer(int width, int height);
  // Ends the frame: draws what is pending and closes the frame statistics
  // (the framework swaps the window afterwards).
  void present();
  // RGBA float rows from the top of a render-target surface or the back buffer.
  bool readSurface(const Surface& surface, std::vector<float>* rgba);

  // For the device's GL objects and effects.
  void forgetTexture(const GlTexture* texture);
  void forgetGeometry(const GlGeometry* geometry);
  void forgetEffect(const GlEffect* effect);
  void forgetInstanceBuffer(const GlInstanceBuffer* buffer);
  GlTexture* liveTexture(Texture* texture) const;
  void beginEffectPass(GlEffect* effect);
  void endEffectPass(GlEffect* effect);
  void useProgram(GLuint program) { cache_.program(program); }
  GLuint sampler0() const { return sampler0_; }

 private:
  friend std::unique_ptr<GlDevice> createGlDevice(int, int);
  GlDevice(int backBufferWidth, int backBufferHeight);
  bool init(std::string* log);

  void stateChanged();  // draws the batch before a state takes a new value
  void drawBatch();
  void applyState();
  void applyViewport();
  const GlGeometry* geometryOf(const Mesh& mesh);
  const GlGeometry* cylinderGeometry(uint16_t slices, uint16_t stacks);
  const GlGeometry* bufferGeometry(const BufferMesh& mesh);
  // The instances of one geometry waiting for a draw.
  struct InstanceList {
    std::unique_ptr<GlInstance[]> items;
    size_t count = 0;
  };
  bool coarseKeepsOrder() const;
  void appendInstance(const Mesh& mesh, InstanceList* list);
  void issueDraw(const GlGeometry* geometry, InstanceList* list);  // one instanced draw
  void refreshFixedState();
  void useFixedProgram();
  void drawThroughEffect(const GlGeometry* geometry, const Mesh& mesh);
  uint32_t& renderStateSlot(RenderState state);
  void updateSampler();
  // Retained beams (gl_device_instances.cpp).
  void prepareInstanceDraw(const GlInstanceBuffer& buffer, bool points);
  void pointAtInstances(const GlInstanceBuffer::Segment& segment, size_t first, GLuint divisor);
  GLuint shapeArray(GlInstanceBuffer::Segment& segment, BeamShape shape);
  void drawPointRanges(GlInstanceBuffer& buffer, const InstanceRange* ranges, size_t rangeCount);
  std::vector<GLint> pointFirsts_;
  std::vector<GLsizei> pointCounts_;

  std::shared_ptr<GlContextToken> token_;
  GlFixedProgram fixed_;
  GlStateCache cache_;
  DeviceCaps caps_;
  DeviceStats frameStats_, lastStats_;

  // Device state.
  std::array<uint32_t, 140> renderStates_{};
  std::map<uint32_t, uint32_t> otherRenderStates_;
  std::array<std::array<uint32_t, 8>, 8> samplerStates_{};
  Matrix4 world_;
  GlFixedState fixedState_;
  bool fixedStateDirty_ = true;
  Material material_;
  std::array<Texture*, 8> textures_{};
  Viewport viewport_;
  std::shared_ptr<GlSurface> backBuffer_;
  std::shared_ptr<Surface> target_;
  GLuint targetFramebuffer_ = 0;
  GLuint sampler0_ = 0;
  std::unordered_set<const Texture*> liveTextures_;
  GlEffect* activeEffect_ = nullptr;
  bool light0Enabled_ = false;

  // The batch: instances of one geometry sharing world column 3, in full and
  // (cylinders only) drawn with coarseCylinder_.
  GLuint instanceBuffer_ = 0;
  InstanceList full_, coarse_;
  const GlGeometry* batchGeometry_ = nullptr;
  const GlGeometry* coarseCylinder_ = nullptr;
  float batchColumn3_[4] = {0, 0, 0, 1};
  GlInstance pending_{};  // material of the next instance, packed at setMaterial
  std::map<uint32_t, GlGeometry> cylinders_;
  uint32_t lastCylinderKey_ = 0;
  const GlGeometry* lastCylinder_ = nullptr;
};

// The device for the current GL context (3.3 core or later), null when the
// context is older or the fixed-function program does not build.
std::unique_ptr<GlDevice> createGlDevice(int backBufferWidth, int backBufferHeight);

}  // namespace arbolux
