/*
 * Turns a pair of GLSL sources into a linked program, gathering the messages of whatever fails.
 * linkGlProgram compiles both stages, links them and drops the shader objects; compile() first
 * inserts a line directive into each text. On failure the result is 0 and no shader or program
 * made on the way is kept. A null log is allowed and just loses the messages.
 */
#include "platform/gl/gl_shader.h"

#include <vector>

namespace arbolux {

namespace {

// "#line" after the "#version" line keeps the compiler's line numbers those of the file.
std::string withLineDirective(const GlShaderSource& source) {
  const std::string& text = source.text;
  size_t version = text.find("#version");
  if (version == std::string::npos) return "#line " + std::to_string(source.firstLine) + "\n" + text;
  size_t eol = text.find('\n', version);
  // Nothing follows the version line, so there is nothing to number.
  if (eol == std::string::npos) return text;
  int versionLine = source.firstLine;
  for (size_t i = 0; i < eol; ++i)
    if (text[i] == '\n') ++versionLine;
  // With firstLine 10 and the version on the text's first line, the line after it is numbered 11.
  return text.substr(0, eol + 1) + "#line " + std::to_string(versionLine + 1) + "\n" +
         text.substr(eol + 1);
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // One spare zero byte keeps the text terminated even when the log is empty.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum kind, const GlShaderSource& source, std::string* log) {
  GLuint shader = glCreateShader(kind);
  std::string text = withLineDirective(source);
  const char* chars = text.c_str();
  glShaderSource(shader, 1, &chars, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  if (log) {
    *log += kind == GL_VERTEX_SHADER ? "vertex stage:\n" : "fragment stage:\n";
    *log += shaderLog(shader);
  }
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint linkGlProgram(const GlShaderSource& vertex, const GlShaderSource& fragment,
                     std::string* log) {
  if (log) log->clear();
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
  // Compiled even if the vertex stage failed, so that the log holds the errors of both.
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The linked program keeps its code without them; a shader still attached would outlive its
  // deletion until the program goes.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  if (log) *log += "link:\n" + programLog(program);
  glDeleteProgram(program);
  return 0;
}

}  // namespace arbolux
