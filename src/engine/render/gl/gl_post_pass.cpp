/*
 * Draws the scene target to the screen as one viewport-filling strip, through a program picked by
 * night, flash and whether the target is too small for the lens. The constructor starts the four
 * unbounded programs, Finish collects them and looks up their uniforms, and Draw does nothing
 * until that has succeeded. A bounded program is built inside Draw when first needed. GL calls run
 * throughout, the destructor included, so the context must be current.
 */
#include "engine/render/gl/gl_post_pass.h"

#include <cmath>

#include "engine/render/gl/gl_post_shader.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/lens.h"

namespace eng::gl {
namespace {

// The night shift: shadows tint toward kCool, blacks get a haze of kNightBlue.
constexpr float kNightBlue[3] = {0.38f, 0.62f, 1.0f};
constexpr float kCool[3] = {0.74f, 0.95f, 1.25f};

// Grain changes 24 times a second. Its frame number wraps so that the noise
// coordinates stay small enough for exact whole pixels in a float.
constexpr float kGrainRate = 24;
constexpr int kGrainFrames = 1024;

}  // namespace

PostPass::PostPass(bool defer) {
  // All four are started before any result is asked for, so a driver that compiles in parallel can
  // overlap them.
  for (int night = 0; night < 2; ++night)
    for (int flash = 0; flash < 2; ++flash) pending_[night][flash] = Start(night, flash, false);
  const GLfloat quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  if (!defer) Finish();
}

// A collected slot holds no program and counts as done, so this stays true after Finish.
bool PostPass::Done() const {
  for (const auto& byNight : pending_)
    for (const PendingProgram& p : byNight)
      if (!ProgramDone(p)) return false;
  return true;
}

// After a failure the remaining programs are still collected, because FinishProgram also frees
// their shader objects. Their messages go to a throwaway string so that error_ keeps the first
// one.
void PostPass::Finish() {
  bool ok = true;
  for (int night = 0; night < 2; ++night)
    for (int flash = 0; flash < 2; ++flash) {
      PendingProgram& p = pending_[night][flash];
      if (!p.program) continue;
      if (ok) {
        ok = Finish(variants_[night][flash][0], p);
      } else {
        std::string ignored;
        if (GLuint name = FinishProgram(p, ignored)) glDeleteProgram(name);
      }
    }
  ok_ = ok;
}

PostPass::~PostPass() {
  for (auto& byNight : pending_)
    for (PendingProgram& p : byNight)
      if (p.program) {
        std::string ignored;
        if (GLuint name = FinishProgram(p, ignored)) glDeleteProgram(name);
      }
  for (auto& byNight : variants_)
    for (auto& byFlash : byNight)
      for (Variant& v : byFlash)
        if (v.program) glDeleteProgram(v.program);
  if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
}

// The defines go in front of the source, where its #ifdef lines can see them. a_pos is fixed at
// location 0, which Draw enables without a lookup.
PendingProgram PostPass::Start(bool night, bool flash, bool bounded) {
  std::string defines = std::string(night ? "#define NIGHT\n" : "") + (flash ? "#define FLASH\n" : "") +
                        (bounded ? "#define BOUNDED\n" : "");
  return StartProgram(kPostVertexShader, defines + kPostFragmentShader, {{0, "a_pos"}});
}

bool PostPass::Build(Variant& v, bool night, bool flash, bool bounded) {
  PendingProgram pending = Start(night, flash, bounded);
  return Finish(v, pending);
}

// A uniform that a variant doesn't use, such as u_time without NIGHT, gets location -1. GL ignores
// writes to -1, so Draw can set the same list for each variant.
bool PostPass::Finish(Variant& v, PendingProgram& pending) {
  v.program = FinishProgram(pending, error_);
  if (!v.program) return false;
  auto at = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
  v.k = at("u_k");
  v.invOverscan = at("u_invOverscan");
  v.luminance = at("u_luminance");
  v.lensRadius = at("u_lensRadius");
  v.cool = at("u_cool");
  v.haze = at("u_haze");
  v.brightness = at("u_brightness");
  v.contrast = at("u_contrast");
  v.saturation = at("u_saturation");
  v.lift = at("u_lift");
  v.time = at("u_time");
  v.screen = at("u_screen");
  v.grainScale = at("u_grainScale");
  v.grainOffset = at("u_grainOffset");
  v.layerU = at("u_layerU");
  v.layerV = at("u_layerV");
  v.layerColor = at("u_layerColor");
  v.boxes = at("u_boxes");
  v.boxCount = at("u_boxCount");
  v.targetSize = at("u_targetSize");
  // Sampler units are stored in the program, so setting them once is enough, but glUniform1i needs
  // that program in use. Units 0 and 1 must match the bindings in Draw.
  glUseProgram(v.program);
  glUniform1i(at("u_scene"), 0);
  glUniform1i(at("u_layer"), 1);
  return true;
}

// The caller sets the framebuffer and viewport; width and height only scale the grain and scan
// lines.
void PostPass::Draw(GLuint sceneTexture, int targetWidth, int targetHeight, const Layer& layer,
                    const PostSettings& post, int width, int height) {
  if (!ok_) return;
  Vec2 overscan{post.overscan.x > 0 ? post.overscan.x : 1, post.overscan.y > 0 ? post.overscan.y : 1};
  // Rounding in LensOverscan may leave the corner samples a hair outside;
  // the edge texels clamp those.
  Vec2 reach = LensOverscan(post.k);
  constexpr float kSlack = 1e-4f;
  // Falling short on one axis is enough: with a reach of 1.10, an overscan of 1.05 is bounded,
  // while 1.09995 is within the slack.
  bool bounded = overscan.x < reach.x - kSlack || overscan.y < reach.y - kSlack;
  Variant& v = variants_[post.night ? 1 : 0][post.flash ? 1 : 0][bounded ? 1 : 0];
  if (!v.program && !Build(v, post.night, post.flash, bounded)) return;
  glUseProgram(v.program);
  glUniform1f(v.k, post.k);
  glUniform2f(v.invOverscan, 1 / overscan.x, 1 / overscan.y);
  glUniform1f(v.luminance, post.luminance);
  glUniform1f(v.lensRadius, post.lensRadius);
  // The shader adds c * u_cool, so it wants the step from white: a shift of 1 gives (-0.26, -0.05,
  // 0.25), and 0 leaves colours alone.
  glUniform3f(v.cool, (kCool[0] - 1) * post.shift, (kCool[1] - 1) * post.shift, (kCool[2] - 1) * post.shift);
  const float haze = post.shift * 0.05f;
  glUniform3f(v.haze, haze * kNightBlue[0], haze * kNightBlue[1], haze * kNightBlue[2]);
  glUniform1f(v.brightness, post.brightness);
  glUniform1f(v.contrast, post.contrast);
  glUniform1f(v.saturation, post.saturation);
  glUniform1f(v.lift, post.lift);
  glUniform1f(v.time, post.time);
  glUniform2f(v.screen, float(width), float(height));
  glUniform2f(v.grainScale, float(width), float(height));
  // At 50 s the frame is 1200, which wraps to 176 and gives offsets 6512 and 2992.
  const float grainFrame = std::fmod(std::floor(post.time * kGrainRate), float(kGrainFrames));
  glUniform2f(v.grainOffset, grainFrame * 37, grainFrame * 17);
  glUniform3f(v.layerU, layer.map[0], layer.map[1], layer.map[2]);
  glUniform3f(v.layerV, layer.map[3], layer.map[4], layer.map[5]);
  glUniform4f(v.layerColor, layer.color[0], layer.color[1], layer.color[2], layer.color[3]);
  glUniform1f(v.boxCount, float(layer.boxCount));
  // Entries past boxCount keep older values, which the shader's loop never reaches.
  if (layer.boxCount > 0) glUniform4fv(v.boxes, layer.boxCount, layer.boxes);
  glUniform2f(v.targetSize, float(targetWidth), float(targetHeight));
  glDisable(GL_BLEND);
  // Unit 1 goes first so that unit 0 is left active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, layer.texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace eng::gl
