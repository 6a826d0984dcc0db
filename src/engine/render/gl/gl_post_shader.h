// Source of the post material's shaders (GLSL ES 1.00).
#pragma once

namespace eng::gl {

extern const char* const kPostVertexShader;
// Compiled with "#define NIGHT" and/or "#define FLASH" in front for the
// keyword variants.
extern const char* const kPostFragmentShader;

}  // namespace eng::gl
