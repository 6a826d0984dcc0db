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

}  // namespace eng::gl
