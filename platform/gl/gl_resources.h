#pragma once
// GL objects behind the device's textures, surfaces and meshes. Each holds
// the device's context token: once the device is gone (and with it the
// context), the objects no longer touch GL.
#include <epoxy/gl.h>

#include <memory>

#include "render/device.h"
#include "render/mesh.h"

namespace arbolux {

class GlDevice;

// Shared by the device and its objects; device is null after the device ended.
struct GlContextToken {
  GlDevice* device = nullptr;
};

// A vertex array ready to draw: the mesh's buffers plus the instance attributes.
struct GlGeometry {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  bool cylinder = false;  // the unit cylinder, scaled per instance
};

// Builds the vertex array of one vertex format (positions first, then
// normals, then one texture coordinate pair) over the instance buffer.
void createGlGeometry(GlGeometry* g, uint32_t fvf, GLuint instanceBuffer);
void uploadGlGeometry(GlGeometry* g, const void* vertices, size_t vertexBytes,
                      const void* indices, size_t indexBytes, GLenum indexType);
void destroyGlGeometry(GlGeometry* g);

class GlTexture final : public Texture {
 public:
  GlTexture(int width, int height, std::shared_ptr<GlContextToken> token);
  ~GlTexture() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }
  bool complete() const { return complete_; }

 private:
  int width_, height_;
  GLuint texture_ = 0, depth_ = 0, framebuffer_ = 0;
  bool complete_ = false;
  std::shared_ptr<GlContextToken> token_;
};

// A render target: level 0 of a texture, or the back buffer (framebuffer 0).
class GlSurface final : public Surface {
 public:
  explicit GlSurface(std::shared_ptr<GlTexture> texture)
      : texture_(std::move(texture)), width_(texture_->width()), height_(texture_->height()) {}
  GlSurface(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  GLuint framebuffer() const { return texture_ ? texture_->framebuffer() : 0; }
  const std::shared_ptr<GlTexture>& texture() const { return texture_; }
  void resize(int width, int height) { width_ = width; height_ = height; }

 private:
  std::shared_ptr<GlTexture> texture_;
  int width_, height_;
};

// The GL copy of a BufferMesh.
struct GlMeshData final : GpuMeshData {
  explicit GlMeshData(std::shared_ptr<GlContextToken> t) : token(std::move(t)) {}
  ~GlMeshData() override;
  std::shared_ptr<GlContextToken> token;
  GlGeometry geometry;
  uint32_t version = 0;
};

}  // namespace arbolux
