/*
 * Creates, fills and deletes the GL objects behind meshes and render textures. A geometry first
 * gets its vertex array layout from createGlGeometry, then its data from uploadGlGeometry, which
 * relies on the index buffer recorded in that vertex array. The destructors reach the device
 * through the shared token: with its device null they return without a GL call; otherwise they
 * tell the device to forget the object before deleting its names.
 */
#include "platform/gl/gl_resources.h"

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_fixed_program.h"

namespace arbolux {

void createGlGeometry(GlGeometry* g, uint32_t fvf, GLuint instanceBuffer) {
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vertexBuffer);
  glGenBuffers(1, &g->indexBuffer);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vertexBuffer);
  // With all parts the stride is 32, normals at 12 and texture coordinates at 24; without normals
  // it is 20 and the coordinates move to 12.
  GLsizei stride = 12 + ((fvf & FVF_NORMAL) ? 12 : 0) + ((fvf & FVF_TEX1) ? 8 : 0);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  size_t offset = 12;
  if (fvf & FVF_NORMAL) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += 12;
  }
  if (fvf & FVF_TEX1) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  }
  // Each attribute pointer keeps the buffer that was bound when it was set, so rebinding here
  // leaves attributes 0 to 2 on the vertex buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  setGlInstanceAttributes();
  // The element buffer binding belongs to the vertex array, so it must be set while that is still
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->indexBuffer);
  glBindVertexArray(0);
}

void uploadGlGeometry(GlGeometry* g, const void* vertices, size_t vertexBytes,
                      const void* indices, size_t indexBytes, GLenum indexType) {
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, g->vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  glBindVertexArray(g->vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices,
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  g->indexType = indexType;
  // 72 bytes are 36 indices of 16 bits or 18 of 32 bits.
  g->indexCount = static_cast<GLsizei>(indexBytes / (indexType == GL_UNSIGNED_INT ? 4 : 2));
}

void destroyGlGeometry(GlGeometry* g) {
  if (g->vao) glDeleteVertexArrays(1, &g->vao);
  if (g->vertexBuffer) glDeleteBuffers(1, &g->vertexBuffer);
  if (g->indexBuffer) glDeleteBuffers(1, &g->indexBuffer);
  *g = GlGeometry{};
}

GlTexture::GlTexture(int width, int height, std::shared_ptr<GlContextToken> token)
    : width_(width), height_(height), token_(std::move(token)) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // one level, as created
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The result is kept for complete(); the object is built either way.
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlTexture::~GlTexture() {
  if (!token_->device) return;
  token_->device->forgetTexture(this);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &texture_);
}

GlMeshData::~GlMeshData() {
  if (!token->device) return;
  token->device->forgetGeometry(&geometry);
  destroyGlGeometry(&geometry);
}

}  // namespace arbolux
