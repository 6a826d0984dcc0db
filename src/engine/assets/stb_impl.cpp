// The one translation unit that compiles stb_image. Only the formats the
// resource folder ships are built in, which keeps the web program small.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
