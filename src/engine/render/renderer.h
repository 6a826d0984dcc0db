// The drawing backend: textures, one frame of quads, and a read-back for
// screenshots. Implemented with OpenGL ES 2 (desktop and WebGL 1) and by a
// null renderer for headless runs without screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  // Bytes of the textures alive now (4 a texel, as created), counted by the
  // renderer itself: what the pictures, atlas pages and glyphs hold on the GPU.
  std::size_t textureBytes = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // rgba: width * height * 4 bytes, rows from the top. Returns 0 on failure.
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool smooth) = 0;
  // A texture of transparent black, as CreateTexture of zeros would make it
  // (the blocks are filled in later by UpdateTexture). A renderer whose new
  // textures start out clear (WebGL) makes it without an upload.
  virtual TextureId CreateClearTexture(int width, int height, bool smooth) {
    if (width <= 0 || height <= 0) return 0;
    // calloc hands out large blocks as untouched zero pages: no resident
    // memory of their own.
    std::unique_ptr<std::uint8_t, void (*)(void*)> zeros(
        static_cast<std::uint8_t*>(std::calloc(std::size_t(width) * std::size_t(height) * 4, 1)), std::free);
    return zeros ? CreateTexture(width, height, zeros.get(), smooth) : 0;
  }
  // Replaces the w x h block at (x, y) from the texture's top left with rgba
  // (w * h * 4 bytes, rows from the top, alpha not premultiplied, as for
  // CreateTexture). False, changing nothing, for an unknown id or a block
  // that is not inside the texture.
  virtual bool UpdateTexture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual void Render(const FrameDraw& frame) = 0;
  // The last rendered frame, rows from the top, 4 bytes a pixel.
  virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
  virtual RenderStats LastStats() const = 0;
};

// Accepts everything and draws nothing (headless runs without --shots).
std::unique_ptr<Renderer> MakeNullRenderer();

}  // namespace eng
