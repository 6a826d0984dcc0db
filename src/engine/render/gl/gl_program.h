// Compiling and linking GLSL ES 1.00 programs.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <utility>
#include <vector>

namespace eng::gl {

// Attribute names bound to fixed locations before linking, so vertex layouts
// can be set up without asking each program.
using AttributeBindings = std::vector<std::pair<GLuint, const char*>>;

// Returns 0 and fills error when a stage fails to compile or the program to
// link.
GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    const AttributeBindings& attributes, std::string& error);

// The same in two steps. Drivers (and a browser's GPU process) compile and
// link in the background; the first question about the result waits for
// them. StartProgram hands the stages over and links without asking;
// FinishProgram asks, and returns the program or 0 with error filled. The
// stages are freed either way.
struct PendingProgram {
  GLuint program = 0, vertex = 0, fragment = 0;
};
PendingProgram StartProgram(const std::string& vertexSource, const std::string& fragmentSource,
                            const AttributeBindings& attributes);
GLuint FinishProgram(PendingProgram& pending, std::string& error);
// Whether the driver has finished with the program, where it can tell
// without waiting (KHR_parallel_shader_compile, once the context has it
// enabled and SetParallelCompile says so); true where it cannot tell.
bool ProgramDone(const PendingProgram& pending);
void SetParallelCompile(bool on);
bool ParallelCompile();
// Waits for the oldest program handed over and not yet asked about, by
// asking for its link status; false once none is left. Where the driver
// cannot tell when it is done, a caller that must not be held for long (a
// page's main thread) waits for them a few at a time, a task each, before
// FinishProgram asks about all.
bool AwaitNextProgram();

}  // namespace eng::gl
