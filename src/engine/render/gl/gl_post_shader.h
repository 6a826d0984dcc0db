// Source of the post material's shaders (GLSL ES 1.00).
#pragma once

namespace eng::gl {

extern const char* const kPostVertexShader;
// Compiled with "#define NIGHT" and/or "#define FLASH" in front for the
// keyword variants, and "#define BOUNDED" for a target drawn with less
// overscan than the lens reaches (samples beyond it show black).
extern const char* const kPostFragmentShader;

}  // namespace eng::gl
