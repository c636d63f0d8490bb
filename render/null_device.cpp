/*
 * Implements the drawing interface on plain CPU state: a device setter appends a line of text to
 * calls and then stores its value, and drawSubset and drawInstances copy the state they need into
 * draws and instanceDraws. Draw counters gather in frameStats_ until present moves them to the
 * figures that stats() returns. Effects reach the device through a weak pointer to self_ and
 * mirror their calls into its list with the prefix "effect.". Their beginPass and endPass switch
 * the flag that drawSubset stores as throughEffect.
 */
#include "render/null_device.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "render/draw_detail.h"
#include "render/mesh.h"

namespace arbolux {

namespace {

// Must match the length of textures_ in the class: a larger value here would let setTexture and
// getTexture index past that array.
constexpr int kTextureStages = 8;

// %g keeps at most six significant digits and drops trailing zeros, so 0.5f is recorded as "0.5"
// and 2.0f as "2".
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The sampler fills the upper 32 bits and the state the lower, so no two pairs collide: sampler 1
// with MinFilter (6) gives 0x100000006.
uint64_t samplerKey(int sampler, SamplerState state) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(sampler)) << 32) |
         static_cast<uint32_t>(state);
}

// A mesh's triangles as the GL device draws them: a whole buffer mesh, a
// cylinder in the detail asked for.
uint64_t trianglesOf(const Mesh& mesh, MeshDetail detail) {
  if (mesh.kind() != Mesh::Kind::Cylinder || detail == MeshDetail::full) return mesh.numFaces();
  // Three indices make one triangle. The count comes from the shared coarse geometry, whatever
  // slices and stacks the mesh itself has.
  return CylinderMesh::unitGeometry(kCoarseSlices, kCoarseStacks).indices.size() / 3;
}

}  // namespace

// The initialisers depend on the order of declaration in the class: backBuffer_ comes before
// renderTarget_, which copies it. self_ owns a small cell holding this address; it goes away with
// the device, which is how effects notice that the device is gone.
NullDevice::NullDevice(int backBufferWidth, int backBufferHeight)
    : backBuffer_(std::make_shared<NullSurface>(backBufferWidth, backBufferHeight, nullptr)),
      renderTarget_(backBuffer_),
      self_(std::make_shared<NullDevice*>(this)) {
  caps_.renderer = "null device";
  const std::pair<RenderState, uint32_t> defaults[] = {
      {RenderState::Lighting, 1},          {RenderState::CullMode, CULL_CCW},
      {RenderState::FillMode, FILL_SOLID}, {RenderState::ZEnable, 1},
      {RenderState::ZWriteEnable, 1},      {RenderState::AlphaBlendEnable, 0},
      {RenderState::SrcBlend, BLEND_ONE},  {RenderState::DestBlend, BLEND_ZERO},
      {RenderState::FogEnable, 0},         {RenderState::FogTableMode, FOG_NONE},
      {RenderState::FogColor, 0},          {RenderState::FogDensity, floatBits(1.0f)},
      {RenderState::Ambient, 0},           {RenderState::SpecularEnable, 0},
  };
  // Written straight into the map rather than through setRenderState, so that calls is still empty
  // when the constructor returns.
  for (auto [state, value] : defaults) renderStates_[static_cast<uint32_t>(state)] = value;
  viewport_ = Viewport{0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
}

NullDevice::~NullDevice() = default;

void NullDevice::clear(uint32_t flags, Color color, float /*z*/, uint32_t /*stencil*/) {
  calls.push_back("clear");
  // Every clear shows up in calls, but clears gets an entry only when the colour target is among
  // the flags, so the two can differ in number.
  if (flags & CLEAR_TARGET) clears.push_back(color);
}

std::shared_ptr<Texture> NullDevice::createRenderTargetTexture(int width, int height) {
  calls.push_back("createRenderTargetTexture " + std::to_string(width) + " " +
                  std::to_string(height));
  // Checked after recording, so a refused size still appears in calls.
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_shared<NullTexture>(width, height);
}

std::shared_ptr<Surface> NullDevice::surfaceOf(const std::shared_ptr<Texture>& texture) {
  auto nullTexture = std::dynamic_pointer_cast<NullTexture>(texture);
  if (!nullTexture) return nullptr;
  // Each call makes a new surface, so two surfaces of one texture differ as pointers; compare
  // their texture() instead, as copySurface does. The surface shares ownership and keeps the
  // texture alive.
  return std::make_shared<NullSurface>(nullTexture->width(), nullTexture->height(), nullTexture);
}

std::shared_ptr<Surface> NullDevice::getRenderTarget(int index) {
  return index == 0 ? renderTarget_ : nullptr;
}

void NullDevice::setRenderTarget(int index, const std::shared_ptr<Surface>& surface) {
  calls.push_back("setRenderTarget " + std::to_string(index));
  // Only target 0 exists. Another index or a null surface is recorded but leaves the current
  // target and viewport as they were.
  if (index != 0 || !surface) return;
  renderTarget_ = surface;
  // A new target resets the viewport to its full size, so a smaller viewport has to be set after
  // the target, not before.
  viewport_ = Viewport{0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
}

void NullDevice::setTransform(TransformState state, const Matrix4& m) {
  calls.push_back("setTransform " + std::to_string(static_cast<uint32_t>(state)));
  switch (state) {
    case TransformState::World: world_ = m; break;
    case TransformState::View: view_ = m; break;
    case TransformState::Projection: projection_ = m; break;
  }
}

Matrix4 NullDevice::getTransform(TransformState state) const {
  switch (state) {
    case TransformState::World: return world_;
    case TransformState::View: return view_;
    case TransformState::Projection: return projection_;
  }
  return Matrix4{};
}

void NullDevice::setRenderState(RenderState state, uint32_t value) {
  calls.push_back("setRenderState " + std::to_string(static_cast<uint32_t>(state)) + " " +
                  std::to_string(value));
  renderStates_[static_cast<uint32_t>(state)] = value;
}

uint32_t NullDevice::getRenderState(RenderState state) const {
  auto it = renderStates_.find(static_cast<uint32_t>(state));
  // Looks up with find so that reading adds no entry; a state that was never set reads as 0, just
  // like one set to 0.
  return it == renderStates_.end() ? 0 : it->second;
}

void NullDevice::setSamplerState(int sampler, SamplerState state, uint32_t value) {
  calls.push_back("setSamplerState " + std::to_string(sampler) + " " +
                  std::to_string(static_cast<uint32_t>(state)) + " " + std::to_string(value));
  samplerStates_[samplerKey(sampler, state)] = value;
}

uint32_t NullDevice::getSamplerState(int sampler, SamplerState state) const {
  auto it = samplerStates_.find(samplerKey(sampler, state));
  if (it != samplerStates_.end()) return it->second;
  // Starting values of a sampler state that was never set: no mip filter, point filtering for the
  // other two.
  return state == SamplerState::MipFilter ? TEXF_NONE : TEXF_POINT;
}

void NullDevice::setMaterial(const Material& material) {
  calls.push_back("setMaterial");
  material_ = material;
}

void NullDevice::setLight(int index, const Light& light) {
  calls.push_back("setLight " + std::to_string(index));
  lights_[index] = light;
}

void NullDevice::lightEnable(int index, bool enable) {
  calls.push_back("lightEnable " + std::to_string(index) + " " + (enable ? "1" : "0"));
  // Kept apart from lights_: enabling an index without setLight makes lightEnabled true while
  // light() still returns null.
  lightEnabled_[index] = enable;
}

const Light* NullDevice::light(int index) const {
  auto it = lights_.find(index);
  return it == lights_.end() ? nullptr : &it->second;
}

bool NullDevice::lightEnabled(int index) const {
  auto it = lightEnabled_.find(index);
  return it != lightEnabled_.end() && it->second;
}

void NullDevice::setTexture(int stage, Texture* texture) {
  calls.push_back("setTexture " + std::to_string(stage) + (texture ? " texture" : " null"));
  // Holds a plain pointer without ownership, so the caller keeps the texture alive while it is
  // bound. Stages outside 0 to 7 are recorded but not stored.
  if (stage >= 0 && stage < kTextureStages) textures_[stage] = texture;
}

Texture* NullDevice::getTexture(int stage) const {
  return stage >= 0 && stage < kTextureStages ? textures_[stage] : nullptr;
}

void NullDevice::setViewport(const Viewport& viewport) {
  calls.push_back("setViewport");
  viewport_ = viewport;
}

void NullDevice::beginScene() {
  calls.push_back("beginScene");
  ++sceneDepth_;
}

void NullDevice::endScene() {
  calls.push_back("endScene");
  --sceneDepth_;
}

// Counts the cylinders asked for, full and coarse, as the GL device does.
void NullDevice::drawSubset(const Mesh& mesh, uint32_t subset, MeshDetail detail) {
  const bool cylinder = mesh.kind() == Mesh::Kind::Cylinder;
  // Only cylinders have a coarse form. Setting the detail back to full here, before anything is
  // recorded, keeps other meshes out of the coarse call text, triangle count and coarseCylinders.
  if (!cylinder) detail = MeshDetail::full;
  calls.push_back("drawSubset " + std::to_string(subset) +
                  (detail == MeshDetail::coarse ? " coarse" : ""));
  NullDraw draw;
  // The mesh, texture and render target are stored as plain pointers, which the record does not
  // keep alive; matrix, material and states are copies that later setters do not change.
  draw.mesh = &mesh;
  draw.subset = subset;
  draw.world = world_;
  draw.material = material_;
  draw.fillMode = getRenderState(RenderState::FillMode);
  draw.cullMode = getRenderState(RenderState::CullMode);
  draw.lighting = getRenderState(RenderState::Lighting) != 0;
  draw.texture = textures_[0];
  draw.renderTarget = renderTarget_.get();
  draw.throughEffect = effectPassActive_;
  draw.detail = detail;
  draws.push_back(draw);
  ++frameStats_.subsetDraws;
  ++frameStats_.drawCalls;
  frameStats_.triangles += trianglesOf(mesh, detail);
  if (cylinder) ++frameStats_.cylinderDraws;
  if (detail == MeshDetail::coarse) ++frameStats_.coarseCylinders;
}

bool NullDevice::copySurface(const Surface& from, const Surface& to, const Viewport& depthArea) {
  const auto* source = dynamic_cast<const NullSurface*>(&from);
  const auto* target = dynamic_cast<const NullSurface*>(&to);
  // Both surfaces must belong to different textures of equal size. The back buffer has no texture,
  // so it is refused on either side. A refused copy returns before anything is recorded.
  if (!source || !target || !source->texture() || !target->texture() ||
      source->texture() == target->texture() || from.width() != to.width() ||
      from.height() != to.height())
    return false;
  calls.push_back("copySurface");
  // An empty depth area means colour only. An area of 64 by 32 at the origin adds "copySurface
  // depth 0 0 64 32".
  if (depthArea.width > 0 && depthArea.height > 0)
    calls.push_back("copySurface depth " + std::to_string(depthArea.x) + " " +
                    std::to_string(depthArea.y) + " " + std::to_string(depthArea.width) + " " +
                    std::to_string(depthArea.height));
  return true;
}

std::shared_ptr<Effect> NullDevice::createEffectFromFile(const std::string& path,
                                                         std::string* errors) {
  calls.push_back("createEffectFromFile " + path);
  std::string error;
  auto source = loadEffectFile(path, &error);
  if (!source) {
    if (errors) *errors = error;
    return nullptr;
  }
  if (errors) errors->clear();
  // The effect takes over the parsed source and gets only a weak reference to self_, so it does
  // not prolong the life of the cell.
  return std::make_shared<NullEffect>(std::move(*source), self_);
}

void NullDevice::flush() { calls.push_back("flush"); }

std::unique_ptr<InstanceBuffer> NullDevice::createInstanceBuffer(size_t count,
                                                             const BeamMaterials& materials) {
  calls.push_back("createInstanceBuffer " + std::to_string(count));
  return std::make_unique<NullInstanceBuffer>(count, materials);
}

void NullDevice::writeInstances(InstanceBuffer& buffer, size_t first, const BeamInstance* beams,
                                size_t count) {
  calls.push_back("writeInstances " + std::to_string(first) + " " + std::to_string(count));
  auto* null = dynamic_cast<NullInstanceBuffer*>(&buffer);
  // Subtracting after the first test cannot wrap, while first + count could. With 10 beams, first
  // 8 and count 3, 3 > 2 drops the whole write; nothing is written in part.
  if (!null || first > null->beams.size() || count > null->beams.size() - first) return;
  std::copy(beams, beams + count, null->beams.begin() + static_cast<ptrdiff_t>(first));
}

void NullDevice::writeLooks(InstanceBuffer& buffer, size_t first, const InstanceLook* looks,
                            size_t count) {
  calls.push_back("writeLooks " + std::to_string(first) + " " + std::to_string(count));
  auto* null = dynamic_cast<NullInstanceBuffer*>(&buffer);
  if (!null || first > null->beams.size() || count > null->beams.size() - first) return;
  for (size_t i = 0; i < count; ++i) setLook(looks[i], &null->beams[first + i]);
}

void NullDevice::drawInstances(const InstanceBuffer& buffer, BeamShape shape,
                               const InstanceRange* ranges, size_t rangeCount) {
  calls.push_back("drawInstances " + std::to_string(static_cast<int>(shape)) + " " +
                  std::to_string(rangeCount));
  NullInstanceDraw draw;
  draw.buffer = &buffer;
  draw.shape = shape;
  // Copies the ranges, so the caller may reuse its array after the call.
  draw.ranges.assign(ranges, ranges + rangeCount);
  draw.renderTarget = renderTarget_.get();
  draw.fillMode = getRenderState(RenderState::FillMode);
  instanceDraws.push_back(std::move(draw));
  ++frameStats_.instanceDraws;
  uint64_t beams = 0;
  for (size_t i = 0; i < rangeCount; ++i) beams += ranges[i].count;
  // Points add to their own counter and to no triangles. For other shapes, ranges of 3 and 5 beams
  // at 12 triangles each would add 8 beams and 96 triangles.
  if (shape == BeamShape::point) {
    frameStats_.points += beams;
  } else {
    frameStats_.beamsDrawn += beams;
    frameStats_.triangles += beams * shapeGeometry(shape).triangles;
  }
}

void NullDevice::present() {
  calls.push_back("present");
  // stats() shows the last closed frame, so draws count there only after present. The lists calls,
  // draws and instanceDraws are not emptied and go on growing over frames.
  lastStats_ = frameStats_;
  frameStats_ = {};
}

NullEffect::NullEffect(EffectFileSource source, std::weak_ptr<NullDevice*> device)
    : source_(std::move(source)), device_(std::move(device)) {}

NullDevice* NullEffect::device() const {
  // The lock holds the cell, not the device, so the returned pointer is meant for immediate use
  // and not for keeping.
  auto locked = device_.lock();
  return locked ? *locked : nullptr;
}

void NullEffect::record(const std::string& call) {
  calls.push_back(call);
  if (NullDevice* d = device()) d->recordEffectCall("effect." + call);
}

void NullEffect::setFloat(const std::string& name, float value) {
  record("setFloat " + name + " " + number(value));
  floats[name] = value;
}

void NullEffect::setTexture(const std::string& name, Texture* texture) {
  record("setTexture " + name + (texture ? " texture" : " null"));
  textures[name] = texture;
}

void NullEffect::commitChanges() { record("commitChanges"); }

bool NullEffect::setTechnique(const std::string& name) {
  record("setTechnique " + name);
  // An unknown name returns false and leaves the earlier technique active, though the attempt is
  // recorded.
  if (!source_.find(name)) return false;
  technique_ = name;
  return true;
}

void NullEffect::begin(uint32_t* passes, uint32_t flags) {
  record("begin " + std::to_string(flags));
  const EffectTechniqueSource* t = source_.find(technique_);
  // Reports 0 passes when the source has no technique of the current name, so a caller looping
  // over passes draws nothing.
  if (passes) *passes = t ? static_cast<uint32_t>(t->passes.size()) : 0;
}

void NullEffect::beginPass(uint32_t pass) {
  record("beginPass " + std::to_string(pass));
  // Sets the flag on the device, since draws go there and not through the effect; it stays set
  // until endPass.
  if (NullDevice* d = device()) d->setEffectPassActive(true);
}

void NullEffect::endPass() {
  record("endPass");
  if (NullDevice* d = device()) d->setEffectPassActive(false);
}

void NullEffect::end() { record("end"); }

}  // namespace arbolux
