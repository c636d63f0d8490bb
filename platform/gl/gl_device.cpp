/*
 * Draws meshes through GL by gathering them into instanced batches. drawSubset appends an instance
 * to full_ or coarse_, and drawBatch sends both lists with the state stored at that moment, so a
 * setter that would change the look of waiting instances has to end the batch before it stores its
 * value. GL bindings go through cache_, and code that binds objects directly makes the cache
 * forget them. During an effect pass each mesh is drawn at once instead. init has to succeed
 * before anything is drawn.
 */
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gl/gl_effect.h"
#include "render/draw_detail.h"
#include "render/effect_file.h"

namespace arbolux {

namespace {

// Instances per GL draw: 100k cylinders take two draws, a million sixteen.
constexpr size_t kMaxInstances = 65536;

// Fields are compared exactly, so the smallest change counts. A NaN in the position makes a light
// differ from itself, which costs a batch but leaves no stale state.
bool sameLight(const Light& a, const Light& b) {
  auto v = [](const Vector3& x, const Vector3& y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
  return a.type == b.type && a.diffuse == b.diffuse && a.specular == b.specular &&
         a.ambient == b.ambient && v(a.position, b.position) && v(a.direction, b.direction) &&
         a.range == b.range && a.falloff == b.falloff && a.attenuation0 == b.attenuation0 &&
         a.attenuation1 == b.attenuation1 && a.attenuation2 == b.attenuation2 &&
         a.theta == b.theta && a.phi == b.phi;
}

bool sameViewport(const Viewport& a, const Viewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.minZ == b.minZ && a.maxZ == b.maxZ;
}

// GL has one setting for both filters. A mip value other than point or linear selects a filter
// without mip levels, so linear with TEXF_NONE gives GL_LINEAR, which reads the base level alone
// and works for a texture that has no others.
GLint minFilter(uint32_t min, uint32_t mip) {
  bool linear = min == TEXF_LINEAR;
  if (mip == TEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == TEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

// Swaps rows from the outside in: of 5 rows, 0 and 4 change places, then 1 and 3, and row 2 stays.
// With 0 or 1 rows nothing moves.
void flipRows(std::vector<uint8_t>* bytes, size_t rowBytes, int rows) {
  std::vector<uint8_t> row(rowBytes);
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = bytes->data() + rowBytes * static_cast<size_t>(top);
    uint8_t* b = bytes->data() + rowBytes * static_cast<size_t>(bottom);
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

}  // namespace

// token_ is shared with the textures, mesh data and effects made for this device. The destructor
// clears its device pointer, so a holder that outlives the device can tell.
GlDevice::GlDevice(int backBufferWidth, int backBufferHeight)
    : token_(std::make_shared<GlContextToken>(GlContextToken{this})),
      backBuffer_(std::make_shared<GlSurface>(backBufferWidth, backBufferHeight)),
      target_(backBuffer_) {
  // Left unwritten: only the pages of instances batched take memory.
  full_.items = std::make_unique_for_overwrite<GlInstance[]>(kMaxInstances);
  coarse_.items = std::make_unique_for_overwrite<GlInstance[]>(kMaxInstances);
  // Float states are stored as their bits: a FogDensity of 1.0f is kept as 0x3F800000, and
  // refreshFixedState turns it back with bitsFloat.
  const std::pair<RenderState, uint32_t> defaults[] = {
      {RenderState::Lighting, 1},          {RenderState::CullMode, CULL_CCW},
      {RenderState::FillMode, FILL_SOLID}, {RenderState::ZEnable, 1},
      {RenderState::ZWriteEnable, 1},      {RenderState::SrcBlend, BLEND_ONE},
      {RenderState::DestBlend, BLEND_ZERO}, {RenderState::FogDensity, floatBits(1.0f)},
  };
  for (auto [state, value] : defaults) renderStateSlot(state) = value;
  // Written straight into the table, because the sampler object does not exist yet; init creates
  // it and passes these values on through updateSampler.
  for (auto& sampler : samplerStates_) {
    sampler[static_cast<size_t>(SamplerState::MinFilter)] = TEXF_POINT;
    sampler[static_cast<size_t>(SamplerState::MagFilter)] = TEXF_POINT;
    sampler[static_cast<size_t>(SamplerState::MipFilter)] = TEXF_NONE;
  }
  viewport_ = Viewport{0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
  // Fills pending_, so that a mesh drawn before the first setMaterial call has a packed material
  // too.
  setMaterial(Material{});
}

// Needs a current GL context. The order matters: the instance buffer must exist before
// cylinderGeometry hands it to createGlGeometry, and the sampler before updateSampler writes to
// it. The version number is ten times the major plus the minor, so 3.3 is 33.
bool GlDevice::init(std::string* log) {
  if (epoxy_gl_version() < 33) {
    *log = "OpenGL 3.3 is needed";
    return false;
  }
  if (!fixed_.create(log)) return false;
  glGenBuffers(1, &instanceBuffer_);
  glGenSamplers(1, &sampler0_);
  updateSampler();
  // The pointer is kept while more cylinders are added, so cylinders_ has to be a container whose
  // elements stay in place as it grows.
  coarseCylinder_ = cylinderGeometry(kCoarseSlices, kCoarseStacks);
  caps_.renderer = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) +
                   ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION));
  caps_.pixelShaderVersion = caps_.vertexShaderVersion = 0x0300;
  cache_.invalidate();
  return true;
}

// Returns null when init fails, after printing the reason. The half-built device is then
// destroyed, so the destructor has to cope with objects that were not created.
std::unique_ptr<GlDevice> createGlDevice(int backBufferWidth, int backBufferHeight) {
  std::unique_ptr<GlDevice> device(new GlDevice(backBufferWidth, backBufferHeight));
  std::string log;
  if (!device->init(&log)) {
    std::fprintf(stderr, "arbolux: cannot create the GL device: %s\n", log.c_str());
    return nullptr;
  }
  return device;
}

// The GL objects are deleted here, so the context has to be current still.
GlDevice::~GlDevice() {
  for (auto& [key, geometry] : cylinders_) destroyGlGeometry(&geometry);
  fixed_.destroy();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (sampler0_) glDeleteSamplers(1, &sampler0_);
  token_->device = nullptr;
}

// A state beyond the array gets a map entry of 0 on its first access. Setting such a state to 0
// for the first time is therefore no change and ends no batch.
uint32_t& GlDevice::renderStateSlot(RenderState state) {
  auto index = static_cast<uint32_t>(state);
  return index < renderStates_.size() ? renderStates_[index] : otherRenderStates_[index];
}

// Call this before storing the new value, since the waiting instances must be drawn with the old
// one. The flag is raised after the draw because useFixedProgram, called by drawBatch, lowers it.
void GlDevice::stateChanged() {
  drawBatch();
  fixedStateDirty_ = true;
}

void GlDevice::clear(uint32_t flags, Color color, float z, uint32_t stencil) {
  // Instances submitted before the clear must reach the target first, or they would appear on top
  // of the cleared area.
  drawBatch();
  cache_.ensureKnown();
  cache_.framebuffer(targetFramebuffer_);
  // A clear covers the viewport only, as the device interface says.
  glEnable(GL_SCISSOR_TEST);
  // GL counts y from the bottom: on a target 600 high, a viewport at y 100 with height 200 starts
  // at 600 - 100 - 200 = 300.
  glScissor(viewport_.x, target_->height() - viewport_.y - viewport_.height, viewport_.width,
            viewport_.height);
  GLbitfield bits = 0;
  if (flags & CLEAR_TARGET) {
    ColorValue c = colorValueFromArgb(color);
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & CLEAR_ZBUFFER) {
    // glClear obeys the depth mask, so with depth writes off the buffer would stay as it was. The
    // cache then forgets the mask, so that the next draw sets the one its render state asks for.
    glDepthMask(GL_TRUE);
    cache_.forgetDepthWrite();
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & CLEAR_STENCIL) {
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil));
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  // Left on, the scissor would also cut later draws and the blits of copySurface.
  glDisable(GL_SCISSOR_TEST);
}

std::shared_ptr<Texture> GlDevice::createRenderTargetTexture(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto texture = std::make_shared<GlTexture>(width, height, token_);
  // Done before the completeness test, so that the failing path leaves no stale bindings either.
  cache_.forgetBindings();
  if (!texture->complete()) return nullptr;
  // textures_ holds plain pointers that own nothing; liveTexture tests them against this set, and
  // forgetTexture takes them out.
  liveTextures_.insert(texture.get());
  return texture;
}

// Makes a new surface on each call, so two surfaces of one texture are different objects and have
// to be compared by framebuffer or texture.
std::shared_ptr<Surface> GlDevice::surfaceOf(const std::shared_ptr<Texture>& texture) {
  auto glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
  if (!glTexture) return nullptr;
  return std::make_shared<GlSurface>(glTexture);
}

std::shared_ptr<Surface> GlDevice::getRenderTarget(int index) {
  return index == 0 ? target_ : nullptr;
}

// Setting a render target resets the viewport to the target's size, as the device
// interface says.
void GlDevice::setRenderTarget(int index, const std::shared_ptr<Surface>& surface) {
  auto* glSurface = dynamic_cast<GlSurface*>(surface.get());
  // A null surface fails the cast and is ignored like a foreign one, so target_ keeps pointing at
  // a surface.
  if (index != 0 || !glSurface) return;
  Viewport full{0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
  // The target's height is compared as well, because applyViewport turns y around with it: an
  // equal viewport on a target of another height lands elsewhere in GL.
  if (glSurface->framebuffer() != targetFramebuffer_ || !sameViewport(full, viewport_) ||
      surface->height() != target_->height())
    stateChanged();
  target_ = surface;
  targetFramebuffer_ = glSurface->framebuffer();
  viewport_ = full;
}

void GlDevice::setTransform(TransformState state, const Matrix4& m) {
  switch (state) {
    case TransformState::World:
      // Ends no batch: appendInstance copies three columns into the instance, and drawSubset
      // compares the fourth with that of the batch.
      world_ = m;
      return;
    case TransformState::View:
      // Setting an equal matrix again before each mesh must not split the batch.
      if (fixedState_.view == m) return;
      stateChanged();
      fixedState_.view = m;
      return;
    case TransformState::Projection:
      if (fixedState_.projection == m) return;
      stateChanged();
      fixedState_.projection = m;
      return;
  }
}

Matrix4 GlDevice::getTransform(TransformState state) const {
  switch (state) {
    case TransformState::World: return world_;
    case TransformState::View: return fixedState_.view;
    case TransformState::Projection: return fixedState_.projection;
  }
  return Matrix4{};
}

void GlDevice::setRenderState(RenderState state, uint32_t value) {
  // The reference stays valid across stateChanged, since the drawing code reads states through
  // getRenderState, which adds no map entries.
  uint32_t& slot = renderStateSlot(state);
  if (slot == value) return;
  stateChanged();
  slot = value;
}

uint32_t GlDevice::getRenderState(RenderState state) const {
  auto index = static_cast<uint32_t>(state);
  if (index < renderStates_.size()) return renderStates_[index];
  // Looks up without inserting, unlike renderStateSlot; a state not set before reads as 0.
  auto it = otherRenderStates_.find(index);
  return it == otherRenderStates_.end() ? 0 : it->second;
}

void GlDevice::setSamplerState(int sampler, SamplerState state, uint32_t value) {
  auto index = static_cast<size_t>(state);
  if (sampler < 0 || sampler >= 8 || index >= 8) return;
  uint32_t& slot = samplerStates_[static_cast<size_t>(sampler)][index];
  if (slot == value) return;
  // The sampler object changes as soon as updateSampler runs, not at the next applyState, so
  // waiting instances have to go first. The fixed-function state holds no filters, so it need not
  // be marked dirty. Samplers 1 to 7 are stored for getSamplerState and do not reach GL here.
  if (sampler == 0) drawBatch();
  slot = value;
  if (sampler == 0) updateSampler();
}

uint32_t GlDevice::getSamplerState(int sampler, SamplerState state) const {
  auto index = static_cast<size_t>(state);
  if (sampler < 0 || sampler >= 8 || index >= 8) return 0;
  return samplerStates_[static_cast<size_t>(sampler)][index];
}

// Writes to the sampler object by name, without binding it, so the cache needs no notice. Filters
// other than TEXF_LINEAR become nearest, and magnification has no mip part.
void GlDevice::updateSampler() {
  const auto& s = samplerStates_[0];
  uint32_t mag = s[static_cast<size_t>(SamplerState::MagFilter)];
  uint32_t min = s[static_cast<size_t>(SamplerState::MinFilter)];
  uint32_t mip = s[static_cast<size_t>(SamplerState::MipFilter)];
  glSamplerParameteri(sampler0_, GL_TEXTURE_MAG_FILTER, mag == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler0_, GL_TEXTURE_MIN_FILTER, minFilter(min, mip));
}

// Materials travel with each instance, so a new material never ends a batch.
void GlDevice::setMaterial(const Material& m) {
  material_ = m;
  // Packed once per material; appendInstance then copies the result whole for each mesh.
  packGlMaterial(m, &pending_);
}

void GlDevice::setLight(int index, const Light& light) {
  // Lights other than 0 are ignored. The light is stored even while it is disabled, so it can be
  // set before lightEnable.
  if (index != 0 || sameLight(light, fixedState_.light)) return;
  stateChanged();
  fixedState_.light = light;
}

void GlDevice::lightEnable(int index, bool enable) {
  if (index != 0 || light0Enabled_ == enable) return;
  stateChanged();
  light0Enabled_ = enable;
}

void GlDevice::setTexture(int stage, Texture* texture) {
  if (stage < 0 || stage >= 8 || textures_[static_cast<size_t>(stage)] == texture) return;
  // Stage 0 alone takes part in drawing here, both as a binding and as textureEnabled in the fixed
  // state; the other stages are remembered for getTexture.
  if (stage == 0) stateChanged();
  textures_[static_cast<size_t>(stage)] = texture;
}

Texture* GlDevice::getTexture(int stage) const {
  return stage >= 0 && stage < 8 ? textures_[static_cast<size_t>(stage)] : nullptr;
}

void GlDevice::setViewport(const Viewport& viewport) {
  if (sameViewport(viewport, viewport_)) return;
  stateChanged();
  viewport_ = viewport;
}

// A coarse cylinder joins the side list of its batch while its order cannot
// be seen; otherwise (and when it has the coarse geometry already) it is
// drawn in its place with the coarse geometry.
void GlDevice::drawSubset(const Mesh& mesh, uint32_t subset, MeshDetail detail) {
  // Counted before the checks, so a subset out of range or a mesh without geometry still shows in
  // the statistics.
  ++frameStats_.subsetDraws;
  if (subset >= mesh.numSubsets()) return;
  const GlGeometry* geometry = geometryOf(mesh);
  if (!geometry) return;
  const bool coarse = geometry->cylinder && detail == MeshDetail::coarse;
  frameStats_.cylinderDraws += geometry->cylinder;
  frameStats_.coarseCylinders += coarse;
  InstanceList* list = &full_;
  // When the side list is chosen, geometry remains that of the full cylinder, so the batch goes
  // on. A run of full, coarse, full cylinders of one shape thus makes one batch of two GL draws.
  // With blending on, the coarse geometry becomes the batch's own and the same run takes three.
  if (coarse && (geometry == coarseCylinder_ || activeEffect_ || !coarseKeepsOrder()))
    geometry = coarseCylinder_;
  else if (coarse)
    list = &coarse_;
  if (activeEffect_) {
    drawThroughEffect(geometry, mesh);
    return;
  }
  // The fourth column belongs to the whole batch, not to an instance. An affine matrix with its
  // translation in the fourth row has 0, 0, 0, 1 here, so such matrices share a batch whatever
  // their position. The bytes are compared, so -0 and 0 count as different.
  const float column3[4] = {world_.m[0][3], world_.m[1][3], world_.m[2][3], world_.m[3][3]};
  if (geometry != batchGeometry_ || std::memcmp(column3, batchColumn3_, sizeof column3) != 0) {
    drawBatch();
    batchGeometry_ = geometry;
    std::memcpy(batchColumn3_, column3, sizeof column3);
  }
  appendInstance(mesh, list);
  // Sent as soon as the list is full, which leaves room for the next append. The batch's geometry
  // and column stay, so the next mesh of that shape continues with them.
  if (list->count == kMaxInstances) drawBatch();
}

// Coarse instances are drawn after the full ones of their batch. That order
// is invisible only for opaque, depth-tested and depth-written solid faces.
bool GlDevice::coarseKeepsOrder() const {
  return getRenderState(RenderState::FillMode) == FILL_SOLID &&
         getRenderState(RenderState::ZEnable) != 0 &&
         getRenderState(RenderState::ZWriteEnable) != 0 &&
         getRenderState(RenderState::AlphaBlendEnable) == 0;
}

// The caller has to make sure the list has room. The material is copied first, because the radii
// go into the fourth components of its specular and emissive entries and a later copy would
// overwrite them. Each world[c] holds one column of the matrix, the four factors of one output
// coordinate.
void GlDevice::appendInstance(const Mesh& mesh, InstanceList* list) {
  GlInstance& instance = list->items[list->count++];
  instance = pending_;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) instance.world[c][r] = world_.m[r][c];
  if (mesh.kind() == Mesh::Kind::Cylinder) {
    const auto& cylinder = static_cast<const CylinderMesh&>(mesh);
    instance.specularRadius1[3] = cylinder.radius1();
    instance.emissiveRadius2[3] = cylinder.radius2();
    instance.length = cylinder.length();
  }
}

// Cylinders of any radius and length share geometry by their slices and stacks, since their
// measures travel in the instance; a buffer mesh has geometry of its own.
const GlGeometry* GlDevice::geometryOf(const Mesh& mesh) {
  if (mesh.kind() == Mesh::Kind::Cylinder) {
    const auto& cylinder = static_cast<const CylinderMesh&>(mesh);
    return cylinderGeometry(cylinder.slices(), cylinder.stacks());
  }
  return bufferGeometry(static_cast<const BufferMesh&>(mesh));
}

const GlGeometry* GlDevice::cylinderGeometry(uint16_t slices, uint16_t stacks) {
  // Both counts fit in 16 bits, so the key is unique: 12 slices and 2 stacks give 12 * 65536 + 2 =
  // 786434. The last key is tried first, which spares the lookup for a run of like cylinders.
  uint32_t key = (static_cast<uint32_t>(slices) << 16) | stacks;
  if (lastCylinder_ && key == lastCylinderKey_) return lastCylinder_;
  auto [it, created] = cylinders_.try_emplace(key);
  if (created) {
    const CylinderMesh::UnitGeometry& unit = CylinderMesh::unitGeometry(slices, stacks);
    createGlGeometry(&it->second, FVF_XYZ | FVF_NORMAL, instanceBuffer_);
    uploadGlGeometry(&it->second, unit.vertices.data(), unit.vertices.size() * sizeof(float),
                     unit.indices.data(), unit.indices.size() * sizeof(uint16_t),
                     GL_UNSIGNED_SHORT);
    it->second.cylinder = true;
    cache_.forgetBindings();
  }
  lastCylinderKey_ = key;
  lastCylinder_ = &it->second;
  return lastCylinder_;
}

// Uploads a buffer mesh on its first draw and after every change. Indices
// beyond the vertices are sent as 0, so that a bad index cannot read outside
// the vertex buffer.
const GlGeometry* GlDevice::bufferGeometry(const BufferMesh& mesh) {
  // The mesh owns its GPU data through this pointer. Data made for another device carries another
  // token and is replaced, not reused.
  std::unique_ptr<GpuMeshData>& gpu = mesh.gpu();
  auto* data = dynamic_cast<GlMeshData*>(gpu.get());
  bool fresh = !data || data->token != token_;
  if (fresh) {
    gpu = std::make_unique<GlMeshData>(token_);
    data = static_cast<GlMeshData*>(gpu.get());
    createGlGeometry(&data->geometry, mesh.fvf(), instanceBuffer_);
  } else if (data->version == mesh.version()) {
    return &data->geometry;
  }
  // Waiting instances still refer to the old vertices, so they are drawn before the upload
  // overwrites them.
  if (batchGeometry_ == &data->geometry) drawBatch();
  bool wide = mesh.uses32BitIndices();
  // A working copy: indices are altered below while the mesh keeps its own.
  std::vector<uint8_t> indices = mesh.indexBytes();
  size_t count = indices.size() / (wide ? 4 : 2);
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = 0;
    if (wide) std::memcpy(&index, &indices[i * 4], 4);
    else { uint16_t narrow; std::memcpy(&narrow, &indices[i * 2], 2); index = narrow; }
    if (index >= mesh.numVertices()) std::memset(&indices[i * (wide ? 4 : 2)], 0, wide ? 4 : 2);
  }
  uploadGlGeometry(&data->geometry, mesh.vertexBytes().data(), mesh.vertexBytes().size(),
                   indices.data(), indices.size(), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT);
  // Recorded after the upload; until the mesh's version changes, later draws return early above.
  data->version = mesh.version();
  cache_.forgetBindings();
  return &data->geometry;
}

// Derives the fields that depend on render states, the light switch and the texture. The view, the
// projection and the light are written by their setters and are left alone here.
void GlDevice::refreshFixedState() {
  GlFixedState& s = fixedState_;
  s.lighting = getRenderState(RenderState::Lighting) != 0;
  s.specularEnable = getRenderState(RenderState::SpecularEnable) != 0;
  s.globalAmbient = colorValueFromArgb(getRenderState(RenderState::Ambient));
  uint32_t fog = getRenderState(RenderState::FogTableMode);
  // Fog that is switched off, or a mode beyond FOG_LINEAR, counts as no fog.
  s.fogMode = getRenderState(RenderState::FogEnable) && fog <= FOG_LINEAR ? fog : FOG_NONE;
  s.fogColor = colorValueFromArgb(getRenderState(RenderState::FogColor));
  s.fogDensity = bitsFloat(getRenderState(RenderState::FogDensity));
  // A light of a type other than Directional is treated as switched off.
  s.lightEnabled = light0Enabled_ && s.light.type == LightType::Directional;
  s.textureEnabled = liveTexture(textures_[0]) != nullptr;
}

// Setters for the most part just store values, so this has to run before a draw, for effect passes
// as well as for the fixed program.
void GlDevice::applyState() {
  cache_.ensureKnown();
  cache_.framebuffer(targetFramebuffer_);
  applyViewport();
  cache_.depth(getRenderState(RenderState::ZEnable) != 0,
               getRenderState(RenderState::ZWriteEnable) != 0);
  cache_.cull(getRenderState(RenderState::CullMode));
  cache_.fill(getRenderState(RenderState::FillMode));
  cache_.blend(getRenderState(RenderState::AlphaBlendEnable) != 0,
               getRenderState(RenderState::SrcBlend), getRenderState(RenderState::DestBlend));
  // A texture that is no longer live is bound as 0, which matches textureEnabled being false in
  // refreshFixedState.
  GlTexture* texture = liveTexture(textures_[0]);
  cache_.texture0(texture ? texture->texture() : 0, sampler0_);
}

// The viewport counts from the top-left corner, GL's from the bottom-left.
void GlDevice::applyViewport() {
  const Viewport& v = viewport_;
  cache_.viewport(v.x, target_->height() - v.y - v.height, v.width, v.height, v.minZ, v.maxZ);
}

// The states applied and the fixed program in use with the fixed-function
// state it emulates, uploaded when it changed.
void GlDevice::useFixedProgram() {
  applyState();
  cache_.program(fixed_.id());
  if (fixedStateDirty_) {
    refreshFixedState();
    fixed_.upload(fixedState_);
    fixedStateDirty_ = false;
  }
}

void GlDevice::drawBatch() {
  // With nothing waiting, no GL call is made and the dirty flag stays up, which keeps a series of
  // setter calls cheap.
  if (full_.count == 0 && coarse_.count == 0) return;
  useFixedProgram();
  // The cylinder flag holds for both lists, because coarse_ takes instances of cylinders alone and
  // batchGeometry_ is their full shape.
  fixed_.uploadBatch(batchGeometry_->cylinder, batchColumn3_);
  fixed_.uploadBeamMaterials(nullptr);
  if (full_.count) issueDraw(batchGeometry_, &full_);
  if (coarse_.count) issueDraw(coarseCylinder_, &coarse_);
}

// Expects the program and states to be set already. glBufferData gives the buffer new storage each
// time, so earlier draws may still be reading the old contents while this list is written.
void GlDevice::issueDraw(const GlGeometry* geometry, InstanceList* list) {
  cache_.vertexArray(geometry->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->count * sizeof(GlInstance)),
               list->items.get(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, geometry->indexCount, geometry->indexType, nullptr,
                          static_cast<GLsizei>(list->count));
  ++frameStats_.drawCalls;
  // Widened before the multiplication so that the product cannot overflow 32 bits: 36 indices and
  // 1000 instances add 12 * 1000 = 12000 triangles.
  frameStats_.triangles += static_cast<uint64_t>(geometry->indexCount / 3) * list->count;
  // Empties the list for reuse; its memory stays allocated.
  list->count = 0;
}

// Effect passes draw each call at once: their parameters may change between draws.
void GlDevice::drawThroughEffect(const GlGeometry* geometry, const Mesh& mesh) {
  // Leaves full_ empty, so that the draw below sends this one instance.
  drawBatch();
  batchGeometry_ = geometry;
  const float column3[4] = {world_.m[0][3], world_.m[1][3], world_.m[2][3], world_.m[3][3]};
  std::memcpy(batchColumn3_, column3, sizeof column3);
  appendInstance(mesh, &full_);
  // The states are applied without the fixed program, so a raised fixedStateDirty_ survives the
  // pass and the next fixed draw uploads what changed.
  applyState();
  activeEffect_->prepareDraw(*this, world_, fixedState_.view, fixedState_.projection);
  issueDraw(geometry, &full_);
}

// Blits between two textures of the same size and format: every value is
// copied as it is.
bool GlDevice::copySurface(const Surface& from, const Surface& to, const Viewport& depthArea) {
  const auto* source = dynamic_cast<const GlSurface*>(&from);
  const auto* target = dynamic_cast<const GlSurface*>(&to);
  if (!source || !target || !source->texture() || !target->texture() ||
      source->texture() == target->texture() || from.width() != to.width() ||
      from.height() != to.height())
    return false;
  // Waiting instances may belong to either surface, so they are drawn before the copy reads or
  // overwrites it.
  drawBatch();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer());
  glBlitFramebuffer(0, 0, from.width(), from.height(), 0, 0, to.width(), to.height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The depth rectangle, counted from the bottom in GL.
  const int x0 = std::max(depthArea.x, 0);
  // The area is clipped to the surface, and an empty rest copies no depth. On a height of 600,
  // rows 100 to 300 from the top become y0 = 300 and y1 = 500.
  const int x1 = std::min(depthArea.x + depthArea.width, from.width());
  const int top = std::max(depthArea.y, 0);
  const int bottom = std::min(depthArea.y + depthArea.height, from.height());
  if (x0 < x1 && top < bottom) {
    const int y0 = from.height() - bottom, y1 = from.height() - top;
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  cache_.forgetBindings();
  return true;
}

std::shared_ptr<Effect> GlDevice::createEffectFromFile(const std::string& path,
                                                       std::string* errors) {
  std::string error;
  auto source = loadEffectFile(path, &error);
  std::shared_ptr<Effect> effect;
  if (source) effect = GlEffect::create(*source, token_, &error);
  // Runs on failure too, as a failed attempt may have changed bindings before it stopped.
  cache_.forgetBindings();
  // On success errors becomes an empty string, so text from an earlier attempt does not remain.
  if (errors) *errors = effect ? std::string() : error;
  return effect;
}

// Lets other code use the GL context afterwards: the waiting instances are sent, and the next draw
// assumes nothing about the state it finds.
void GlDevice::flush() {
  drawBatch();
  cache_.invalidate();
}

void GlDevice::present() {
  // Drawn before the statistics are handed over, so the last batch counts in the frame it belongs
  // to. The buffers are not swapped here; that is left to the caller.
  drawBatch();
  glFlush();
  lastStats_ = frameStats_;
  frameStats_ = {};
}

void GlDevice::resizeBackBuffer(int width, int height) {
  if (width == backBuffer_->width() && height == backBuffer_->height()) return;
  // Comes before the resize, because waiting instances need the old height to place their
  // viewport. If a texture is the target, its viewport stays.
  stateChanged();
  backBuffer_->resize(width, height);
  if (target_ == backBuffer_) viewport_ = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

bool GlDevice::readBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba) {
  drawBatch();
  int w = backBuffer_->width(), h = backBuffer_->height();
  // On failure none of the outputs is written.
  if (w <= 0 || h <= 0 || !rgba) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  cache_.forgetBindings();
  GLint drawBuffer = GL_BACK;
  // Reads from the buffer that is being drawn to, which need not be GL_BACK on a context with a
  // single buffer.
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  // Rows are packed without gaps, as the size below and flipRows expect. GL delivers the bottom
  // row first, so the rows are turned afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  rgba->resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  flipRows(rgba, static_cast<size_t>(w) * 4, h);
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

bool GlDevice::readSurface(const Surface& surface, std::vector<float>* rgba) {
  const auto* glSurface = dynamic_cast<const GlSurface*>(&surface);
  if (!glSurface || !rgba) return false;
  drawBatch();
  int w = surface.width(), h = surface.height();
  GLuint fbo = glSurface->framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  cache_.forgetBindings();
  GLint drawBuffer = GL_BACK;
  if (fbo == 0) glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  // A framebuffer object has no front or back buffer, so its first color attachment is read
  // instead.
  glReadBuffer(fbo == 0 ? static_cast<GLenum>(drawBuffer) : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  rgba->resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, rgba->data());
  // flipRows works on bytes, so the floats pass through a byte copy, which doubles the memory
  // needed for a moment. A row of 100 pixels is 1600 bytes.
  std::vector<uint8_t> bytes(rgba->size() * sizeof(float));
  std::memcpy(bytes.data(), rgba->data(), bytes.size());
  flipRows(&bytes, static_cast<size_t>(w) * 4 * sizeof(float), h);
  std::memcpy(rgba->data(), bytes.data(), bytes.size());
  return true;
}

void GlDevice::forgetTexture(const GlTexture* texture) {
  liveTextures_.erase(texture);
  for (size_t stage = 0; stage < textures_.size(); ++stage) {
    if (textures_[stage] != texture) continue;
    if (stage == 0) stateChanged();
    // Cleared so that setTexture does not take a new texture at the same address for one already
    // set.
    textures_[stage] = nullptr;
  }
  cache_.forgetBindings();
}

// GL reuses the names of deleted objects, so the cached bindings are dropped too.
void GlDevice::forgetGeometry(const GlGeometry* geometry) {
  if (batchGeometry_ == geometry) {
    // Draws what still waits for this geometry, so the call has to come before its GL objects are
    // deleted. The pointer is then cleared, so that new geometry at the same address cannot join
    // the old batch.
    drawBatch();
    batchGeometry_ = nullptr;
  }
  cache_.forgetBindings();
}

void GlDevice::forgetEffect(const GlEffect* effect) {
  if (activeEffect_ == effect) activeEffect_ = nullptr;
  cache_.forgetBindings();
}

GlTexture* GlDevice::liveTexture(Texture* texture) const {
  // Looks up the address without touching the object, so a pointer to a texture already destroyed
  // is not followed.
  if (!texture || !liveTextures_.count(texture)) return nullptr;
  return static_cast<GlTexture*>(texture);
}

void GlDevice::beginEffectPass(GlEffect* effect) {
  // The waiting instances were submitted for the fixed program, so they are drawn before the
  // effect becomes active.
  drawBatch();
  activeEffect_ = effect;
}

void GlDevice::endEffectPass(GlEffect* effect) {
  // Nothing needs drawing here, since meshes inside a pass are sent at once. An effect that is not
  // the active one leaves the current pass as it is.
  if (activeEffect_ == effect) activeEffect_ = nullptr;
}

}  // namespace arbolux
