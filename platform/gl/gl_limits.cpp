/*
 * Queries the context for the largest width and height a back buffer may have.
 */
#include "platform/gl/gl_limits.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace arbolux {

void glSurfaceLimit(int* width, int* height) {
  GLint renderbuffer = 0, texture = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  // This query writes two values, width and height, hence the array.
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  const GLint side = std::min(renderbuffer, texture);
  *width = std::min(side, viewport[0]);
  *height = std::min(side, viewport[1]);
}

}  // namespace arbolux
