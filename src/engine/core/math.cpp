/*
 * Turns rotations back into Euler angles, and builds and inverts 4x4 transforms. Matrices are
 * column-major, so m[12] to m[14] hold the translation. The angles undo Quat::Euler only as a
 * rotation: the numbers that come back may differ from those put in.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace eng {

namespace {
// fmod keeps the sign, so -30 becomes 330. A tiny negative plus 360 can round to 360 itself, which
// the last test turns into 0 to keep the range half open.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz. Read the rotation matrix's entries.
  float xx = x * x, yy = y * y, zz = z * z;
  float m12 = 2 * (y * z - w * x);  // row 1, col 2
  // This entry is minus the sine of the x angle. Rounding can carry it just past 1, where asin
  // would give NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Near x = ±90 degrees (within about 0.8) the cosine of x, a factor in all four entries read
  // here, nearly vanishes, leaving atan2 little but rounding noise.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (xx + yy);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (xx + zz);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Here y and z turn about the same line, so z is fixed at 0 and y takes the combined turn:
    // (90, 30, 10) comes back as (90, 20, 0).
    float m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (yy + zz);
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

// Each of the first three columns is an axis scaled, then rotated, so points are scaled first,
// rotated next and moved last. Rotate keeps lengths only for a unit quaternion.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q.Rotate({s.x, 0, 0}), cy = q.Rotate({0, s.y, 0}), cz = q.Rotate({0, 0, s.z});
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 Mat4::Inverse() const {
  // General 4x4 inverse by cofactors.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first stored column, reusing cofactors already computed. A uniform scale of
  // 2 gives inv[0] = 4 and det = 8, so the result's m[0] is 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A singular matrix, such as one with a zero scale on an axis, yields the identity, which
  // callers can't tell from a real inverse.
  if (det == 0) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

}  // namespace eng
