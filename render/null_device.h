#pragma once
// A device without GPU: every state is kept on the CPU, starting from the
// same values as the GL device, and every call is recorded, so tests can check
// what was set and in which order, and window-less runs can go through the
// drawing code.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/effect.h"
#include "render/effect_file.h"

namespace arbolux {

class NullTexture final : public Texture {
 public:
  NullTexture(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  int width_, height_;
};

// Level 0 of a NullTexture (texture is set) or the back buffer (texture is null).
class NullSurface final : public Surface {
 public:
  NullSurface(int width, int height, std::shared_ptr<NullTexture> texture)
      : width_(width), height_(height), texture_(std::move(texture)) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  const std::shared_ptr<NullTexture>& texture() const { return texture_; }

 private:
  int width_, height_;
  std::shared_ptr<NullTexture> texture_;
};

// One drawSubset call with the state it was drawn under.
struct NullDraw {
  const Mesh* mesh = nullptr;
  uint32_t subset = 0;
  Matrix4 world;
  Material material;
  uint32_t fillMode = 0;
  uint32_t cullMode = 0;
  bool lighting = false;
  Texture* texture = nullptr;
  Surface* renderTarget = nullptr;
  bool throughEffect = false;  // an effect pass was active
  MeshDetail detail = MeshDetail::full;
};

// Instances kept on the CPU, as written.
class NullInstanceBuffer final : public InstanceBuffer {
 public:
  NullInstanceBuffer(size_t count, const BeamMaterials& materials)
      : beams(count), materials(materials) {}
  size_t size() const override { return beams.size(); }
  std::vector<BeamInstance> beams;
  BeamMaterials materials;
};

// One drawInstances call.
struct NullInstanceDraw {
  const InstanceBuffer* buffer = nullptr;
  BeamShape shape = BeamShape::full;
  std::vector<InstanceRange> ranges;
  Surface* renderTarget = nullptr;
  uint32_t fillMode = 0;
};

class NullDevice final : public Device {
 public:
  explicit NullDevice(int backBufferWidth = 1024, int backBufferHeight = 768);
  ~NullDevice() override;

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
  void beginScene() override;
  void endScene() override;
  using Device::drawSubset;
  void drawSubset(const Mesh& mesh, uint32_t subset, MeshDetail detail) override;
  // Records "createInstanceBuffer COUNT".
  std::unique_ptr<InstanceBuffer> createInstanceBuffer(size_t count,
                                                       const BeamMaterials& materials) override;
  // Records "writeInstances FIRST COUNT".
  void writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                      size_t count) override;
  // Records "writeLooks FIRST COUNT".
  void writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                  size_t count) override;
  // Records "drawInstances SHAPE RANGES" and the draw in instanceDraws;
  // counts triangles by the shape's geometry (and points).
  void drawInstances(const InstanceBuffer& buffer, BeamShape shape, const InstanceRange* ranges,
                     size_t rangeCount) override;
  // Records "copySurface" and the depth area ("copySurface depth X Y W H");
  // copies nothing, as there are no pixels.
  using Device::copySurface;
  bool copySurface(const Surface& from, const Surface& to, const Viewport& depthArea) override;
  std::shared_ptr<Effect> createEffectFromFile(const std::string& path,
                                               std::string* errors) override;
  void flush() override;
  DeviceCaps caps() const override { return caps_; }
  DeviceStats stats() const override { return lastStats_; }

  // Closes the frame statistics, as presenting does on a real device.
  void present();
  void setCaps(const DeviceCaps& caps) { caps_ = caps; }
  const Light* light(int index) const;
  bool lightEnabled(int index) const;
  int sceneDepth() const { return sceneDepth_; }  // beginScene minus endScene calls
  const std::shared_ptr<Surface>& backBuffer() const { return backBuffer_; }

  // Called by effects made here (records into calls and tracks the active pass).
  void recordEffectCall(const std::string& call) { calls.push_back(call); }
  void setEffectPassActive(bool active) { effectPassActive_ = active; }

  // "beginScene", "setRenderState 137 1", "drawSubset 0", "drawSubset 0 coarse", ...
  std::vector<std::string> calls;
  std::vector<NullDraw> draws;
  std::vector<NullInstanceDraw> instanceDraws;
  std::vector<Color> clears;       // the colour of every clear with CLEAR_TARGET

 private:
  DeviceCaps caps_;
  DeviceStats frameStats_, lastStats_;
  std::map<uint32_t, uint32_t> renderStates_;
  std::map<uint64_t, uint32_t> samplerStates_;
  Matrix4 world_, view_, projection_;
  Material material_;
  std::map<int, Light> lights_;
  std::map<int, bool> lightEnabled_;
  Texture* textures_[8] = {};
  Viewport viewport_;
  std::shared_ptr<Surface> backBuffer_, renderTarget_;
  int sceneDepth_ = 0;
  bool effectPassActive_ = false;
  std::shared_ptr<NullDevice*> self_;  // lets effects outlive the device safely
};

// An effect that records its calls (also into the device's call list while
// the device exists); parameters and the active technique can be read back.
class NullEffect final : public Effect {
 public:
  NullEffect(EffectFileSource source, std::weak_ptr<NullDevice*> device);
  void setFloat(const std::string& name, float value) override;
  void setTexture(const std::string& name, Texture* texture) override;
  void commitChanges() override;
  bool setTechnique(const std::string& name) override;
  void begin(uint32_t* passes, uint32_t flags) override;
  void beginPass(uint32_t pass) override;
  void endPass() override;
  void end() override;

  std::vector<std::string> calls;  // "setFloat alpha 0.5", "beginPass 0", ...
  std::map<std::string, float> floats;
  std::map<std::string, Texture*> textures;
  const std::string& technique() const { return technique_; }
  const EffectFileSource& source() const { return source_; }

 private:
  void record(const std::string& call);
  NullDevice* device() const;

  EffectFileSource source_;
  std::weak_ptr<NullDevice*> device_;
  std::string technique_;
};

}  // namespace arbolux
