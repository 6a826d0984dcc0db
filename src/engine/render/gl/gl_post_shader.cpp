#include "engine/render/gl/gl_post_shader.h"

namespace eng::gl {

// The grain's noise coordinates are whole pixels plus an offset that jumps
// each grain frame; per vertex they cost the pixels nothing.
const char* const kPostVertexShader = R"(
attribute vec2 a_pos;
uniform vec2 u_grainScale;  // the screen in pixels
uniform vec2 u_grainOffset;
varying vec2 v_p;
varying vec2 v_grain;
void main() {
  v_p = a_pos;
  v_grain = a_pos * u_grainScale + u_grainOffset;
  gl_Position = vec4(a_pos * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The lens must match LensSample() on the CPU to the pixel, which mediump
// cannot hold across a 2048-texel target; hence highp where there is one.
// (Mesa's llvmpipe also runs this shader about eight times slower in
// mediump, which it emulates in 16-bit floats.)
// Whatever depends on the settings alone (1 / overscan, the shift's colours)
// comes in as uniforms worked out once a frame. No final clamp: the targets
// are 8-bit, and writing a colour to a fixed-point buffer clamps it.
const char* const kPostFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_scene;
uniform sampler2D u_layer;
uniform vec3 u_layerU;  // the layer's texture coordinates from t, affine
uniform vec3 u_layerV;
uniform vec4 u_layerColor;  // premultiplied; zero without a layer
uniform vec4 u_boxes[8];  // boxes of the target whose texels have the layer already
uniform float u_boxCount;
uniform vec2 u_targetSize;  // in texels
uniform float u_k;
uniform vec2 u_invOverscan;
uniform float u_luminance;
uniform float u_lensRadius;
uniform vec3 u_cool;
uniform vec3 u_haze;
uniform float u_brightness;
uniform float u_contrast;
uniform float u_saturation;
uniform float u_lift;
uniform float u_time;
uniform vec2 u_screen;
varying vec2 v_p;
varying vec2 v_grain;

const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);
const float kPivot = 0.2;

// Cheap white noise in [0, 1) from a pixel position; fine for grain.
float Noise(vec2 q) {
  vec3 p3 = fract(vec3(q.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

// Whether point p of the target lies in a box grown by m.
bool InBox(vec2 p, vec2 m) {
  for (int i = 0; i < 8; ++i) {
    if (float(i) >= u_boxCount) break;
    vec4 b = u_boxes[i];
    if (p.x >= b.x - m.x && p.x < b.z + m.x && p.y >= b.y - m.y && p.y < b.w + m.y) return true;
  }
  return false;
}

// A texel of the target with the layer over it, unless it has it already.
vec3 Layered(vec2 p, vec4 layer) {
  vec3 s = texture2D(u_scene, p).rgb;
  return InBox(p, vec2(0.0)) ? s : floor((layer.rgb + s * (1.0 - layer.a)) * 255.0 + 0.5) / 255.0;
}

void main() {
  float u = v_p.x - 0.5;
  float a = 1.0 + u_k * u * u;
  vec2 t = vec2(u * a, (v_p.y - 0.5) * a * a) * u_invOverscan + 0.5;
#ifdef BOUNDED
  // Only when the target was drawn without enough overscan for this lens.
  if (t.x < 0.0 || t.x > 1.0 || t.y < 0.0 || t.y > 1.0) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
#endif
  // The layer (premultiplied), as the quad shader and its blend would have
  // drawn it into the target, each channel rounded to 8 bits as the target
  // stored it.
  vec2 layerUv = vec2(dot(u_layerU, vec3(t, 1.0)), dot(u_layerV, vec3(t, 1.0)));
  vec4 layer = texture2D(u_layer, layerUv) * u_layerColor;
  vec3 c;
  vec2 texel = 1.0 / u_targetSize;
  if (u_boxCount > 0.0 && InBox(t, 1.5 * texel)) {
    // Near a box, whose texels have the layer already: the four texels the
    // read filters, each with the layer where it has none, filtered as the
    // sampler does.
    vec2 st = t * u_targetSize - 0.5;
    vec2 f = fract(st);
    vec2 p = (floor(st) + 0.5) * texel;
    vec3 c00 = Layered(p, layer), c10 = Layered(p + vec2(texel.x, 0.0), layer);
    vec3 c01 = Layered(p + vec2(0.0, texel.y), layer), c11 = Layered(p + texel, layer);
    c = mix(mix(c00, c10, f.x), mix(c01, c11, f.x), f.y);
  } else {
    c = layer.rgb + texture2D(u_scene, t).rgb * (1.0 - layer.a);
    if (layer.a > 0.0) c = floor(c * 255.0 + 0.5) / 255.0;
  }

  // Grade: brightness, then contrast about a dark pivot (the game's pictures
  // are night scenes, mostly below mid grey, which a pivot of 0.5 would
  // crush to black), then saturation about the luma.
  c += u_brightness;
  c = (c - kPivot) * u_contrast + kPivot;
  c = max(mix(vec3(dot(c, kLuma)), c, u_saturation), 0.0);
  // Lift: the darks brighter for a dim screen, black kept black and white
  // white (what lies above white is left as it is), before the shift and
  // its haze so that a black room stays the black it always was.
  vec3 m = min(c, 1.0);
  c += m * (1.0 + u_lift) / (1.0 + u_lift * m) - m;

  // Shift: shadows and mids cool toward the night blue and the blacks get a
  // faint moonlit haze, while bright lights (sodium lamps, neon) keep their
  // own colour, and so do the dim edges of their warm glows. u_cool is the
  // cool tint's step from white and u_haze the haze, both times the shift.
  float value = max(c.r, max(c.g, c.b));
  float warmth = clamp((c.r - c.b) / max(value, 0.001), 0.0, 1.0);
  float shade = (1.0 - smoothstep(0.15, 0.75, value)) * (1.0 - 0.8 * warmth);
  c += c * u_cool * shade;
  c += u_haze * (1.0 - smoothstep(0.0, 0.3, value));

  // Vignette: full light inside the lens radius (in half-screens from the
  // centre), falling to _Luminance at the far corners.
  float d = length(v_p - 0.5) * 2.0;
  float vignette = mix(1.0, u_luminance, smoothstep(u_lensRadius, 1.45, d));

  float grain = Noise(floor(v_grain)) - 0.5;

#ifdef NIGHT
  // Night vision: the luminance amplified (the darks most) in phosphor
  // green, heavy grain, scan lines three pixels apart, a faint bright band
  // rolling down, and a darker, rounder edge like a lens tube, whose dark
  // starts just inside _LensRadius and falls to a third of _Luminance (the
  // camera viewer's defaults give 0.5 and 0.1; the intro's are darker).
  float l = pow(dot(c, kLuma), 0.65) * 1.25 + 0.03;
  l += grain * 0.2;
  l *= 0.8 + 0.2 * sin(v_p.y * u_screen.y * 2.0944);
  float band = fract(v_p.y + u_time * 0.12) - 0.5;
  l *= 1.0 + 0.1 * exp(-band * band * 150.0);
  vignette = mix(1.0, u_luminance / 3.0, smoothstep(u_lensRadius - 0.1, 1.4, length((v_p - 0.5) * vec2(2.0, 2.2))));
  c = l * vec3(0.3, 1.0, 0.42);
#endif
#ifdef FLASH
  // Lightning: the scene overexposed under a cold white light, so dark
  // shapes stay a little darker than the sky and the edges barely dim.
  c = mix(1.0 - exp(-c * 9.0), vec3(0.95, 0.97, 1.0), 0.5);
  vignette = mix(vignette, 1.0, 0.6);
#endif
  c *= vignette;
#ifndef NIGHT
  // Film grain, which also breaks up banding in the dark gradients.
  c += grain * 0.03;
#endif

  gl_FragColor = vec4(c, 1.0);
}
)";

}  // namespace eng::gl
