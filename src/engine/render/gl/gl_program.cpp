/*
 * Builds GL programs in two steps, so that the driver can work while the caller does something
 * else. StartProgram issues the compiles and the link without asking how they went; FinishProgram
 * asks, which may wait, and hands back the program or an error. A shared list holds the programs
 * not yet asked about, and AwaitNextProgram works it off from the oldest.
 */
#include "engine/render/gl/gl_program.h"

#include <algorithm>
#include <vector>

namespace eng::gl {
namespace {

std::string ShaderLog(GLuint shader) {
  // The length counts the terminating null, so the buffer has room for it; 0 means no log.
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  return log;
}

// The compile status is left unread here, since asking could make the driver finish first. GL
// copies the source, so the string need not outlive the call.
GLuint CompileStage(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// GL_COMPLETION_STATUS_KHR, of KHR_parallel_shader_compile.
constexpr GLenum kCompletionStatus = 0x91B1;
// Guards the kCompletionStatus query, which is an invalid enum without the extension.
bool g_parallel = false;
// Programs handed over whose link nobody has asked about yet, oldest first.
std::vector<GLuint>& Unasked() {
  static std::vector<GLuint> programs;
  return programs;
}
// Does nothing for a program that AwaitNextProgram has already taken off the list.
void Asked(GLuint program) {
  auto& list = Unasked();
  list.erase(std::remove(list.begin(), list.end(), program), list.end());
}

}  // namespace

void SetParallelCompile(bool on) { g_parallel = on; }
bool ParallelCompile() { return g_parallel; }

PendingProgram StartProgram(const std::string& vertexSource, const std::string& fragmentSource,
                            const AttributeBindings& attributes) {
  PendingProgram p;
  p.vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
  p.fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
  p.program = glCreateProgram();
  glAttachShader(p.program, p.vertex);
  glAttachShader(p.program, p.fragment);
  // Attribute bindings only take effect at the next link, so they must come before it.
  for (const auto& [location, name] : attributes) glBindAttribLocation(p.program, location, name);
  glLinkProgram(p.program);
  Unasked().push_back(p.program);
  return p;
}

// Reading the link status blocks until that link is over. The result is dropped because
// FinishProgram reads it again; false means that nothing was left to wait for.
bool AwaitNextProgram() {
  auto& list = Unasked();
  if (list.empty()) return false;
  GLint linked = GL_FALSE;
  glGetProgramiv(list.front(), GL_LINK_STATUS, &linked);
  list.erase(list.begin());
  return true;
}

// Without the extension there is no way to tell, so the answer is true and FinishProgram may still
// wait.
bool ProgramDone(const PendingProgram& pending) {
  if (!g_parallel || !pending.program) return true;
  GLint done = GL_TRUE;
  glGetProgramiv(pending.program, kCompletionStatus, &done);
  return done == GL_TRUE;
}

// On success the caller owns the returned program and error is left untouched; on failure the
// program is deleted and 0 returned.
GLuint FinishProgram(PendingProgram& pending, std::string& error) {
  GLuint program = pending.program;
  Asked(program);
  GLint ok = GL_FALSE;
  if (program) glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // Which stage failed, or else the link itself.
    GLint compiled = GL_FALSE;
    glGetShaderiv(pending.vertex, GL_COMPILE_STATUS, &compiled);
    // The vertex stage is checked first, so if both stages fail only its log is reported.
    if (compiled != GL_TRUE) {
      error = "vertex shader: " + ShaderLog(pending.vertex);
    } else {
      glGetShaderiv(pending.fragment, GL_COMPILE_STATUS, &compiled);
      error = compiled != GL_TRUE ? "fragment shader: " + ShaderLog(pending.fragment)
                                  : "link: " + (program ? ProgramLog(program) : std::string());
    }
    if (program) glDeleteProgram(program);
    program = 0;
  }
  // The program keeps the compiled stages; the shader objects can go now.
  glDeleteShader(pending.vertex);
  glDeleteShader(pending.fragment);
  // Clearing the names marks the slot as collected, which PostPass tests before finishing or
  // freeing it.
  pending = {};
  return program;
}

GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    const AttributeBindings& attributes, std::string& error) {
  PendingProgram pending = StartProgram(vertexSource, fragmentSource, attributes);
  return FinishProgram(pending, error);
}

}  // namespace eng::gl
