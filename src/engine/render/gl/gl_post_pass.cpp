#include "engine/render/gl/gl_post_pass.h"

#include "engine/render/gl/gl_post_shader.h"
#include "engine/render/gl/gl_program.h"

namespace eng::gl {

PostPass::PostPass() {
  for (int night = 0; night < 2; ++night)
    for (int flash = 0; flash < 2; ++flash) {
      std::string defines = std::string(night ? "#define NIGHT\n" : "") + (flash ? "#define FLASH\n" : "");
      Variant& v = variants_[night][flash];
      v.program = BuildProgram(kPostVertexShader, defines + kPostFragmentShader, {{0, "a_pos"}}, error_);
      if (!v.program) return;
      auto at = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
      v.k = at("u_k");
      v.overscan = at("u_overscan");
      v.luminance = at("u_luminance");
      v.lensRadius = at("u_lensRadius");
      v.shift = at("u_shift");
      v.brightness = at("u_brightness");
      v.contrast = at("u_contrast");
      v.saturation = at("u_saturation");
      v.time = at("u_time");
      v.screen = at("u_screen");
      glUseProgram(v.program);
      glUniform1i(at("u_scene"), 0);
    }
  const GLfloat quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  ok_ = true;
}

PostPass::~PostPass() {
  for (auto& row : variants_)
    for (Variant& v : row)
      if (v.program) glDeleteProgram(v.program);
  if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
}

void PostPass::Draw(GLuint sceneTexture, const PostSettings& post, int width, int height) {
  if (!ok_) return;
  const Variant& v = variants_[post.night ? 1 : 0][post.flash ? 1 : 0];
  glUseProgram(v.program);
  glUniform1f(v.k, post.k);
  glUniform2f(v.overscan, post.overscan.x > 0 ? post.overscan.x : 1,
              post.overscan.y > 0 ? post.overscan.y : 1);
  glUniform1f(v.luminance, post.luminance);
  glUniform1f(v.lensRadius, post.lensRadius);
  glUniform1f(v.shift, post.shift);
  glUniform1f(v.brightness, post.brightness);
  glUniform1f(v.contrast, post.contrast);
  glUniform1f(v.saturation, post.saturation);
  glUniform1f(v.time, post.time);
  glUniform2f(v.screen, float(width), float(height));
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace eng::gl
