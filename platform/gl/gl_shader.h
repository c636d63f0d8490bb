#pragma once
// Compiling and linking GLSL programs (the context must be current).
#include <epoxy/gl.h>

#include <string>

namespace arbolux {

struct GlShaderSource {
  std::string text;
  int firstLine = 1;  // line of the text's first line in its file, for the compiler's messages
};

// The linked program, or 0 with the compiler's or linker's log in *log.
GLuint linkGlProgram(const GlShaderSource& vertex, const GlShaderSource& fragment,
                     std::string* log);

}  // namespace arbolux
