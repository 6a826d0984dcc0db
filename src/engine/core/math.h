// Small vector, quaternion and matrix types for a left-handed world:
// x right, y up, z away from the viewer (cameras look along +z).
#pragma once

#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  float SqrLength() const { return x * x + y * y; }
  float Length() const { return std::sqrt(SqrLength()); }
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float SqrLength() const { return Dot(*this); }
  float Length() const { return std::sqrt(SqrLength()); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 0 ? *this / l : Vec3{};
  }
  bool operator==(const Vec3&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  // Colours compare the way the game expects: squared difference below 1e-10.
  bool Near(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AxisAngle(Vec3 axis, float degrees) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied about z, then x, then y.
  static Quat Euler(Vec3 deg) {
    return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
  }
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0f;
    return v + t * w + u.Cross(t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  // Euler angles in degrees in [0, 360), the inverse of Euler().
  Vec3 EulerAngles() const;
  bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix, as OpenGL expects it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  // Each element sums its four products from k = 0 up, as written out; the
  // four rows of a column are summed side by side over contiguous columns,
  // which the compiler turns into vector operations with the same results.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      float s[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const float b = o.m[c * 4 + k];
        for (int rr = 0; rr < 4; ++rr) s[rr] += m[k * 4 + rr] * b;
      }
      for (int rr = 0; rr < 4; ++rr) r.m[c * 4 + rr] = s[rr];
    }
    return r;
  }
  // Row r is at(r, 0) * x + at(r, 1) * y + at(r, 2) * z + at(r, 3), the four
  // rows side by side over the contiguous columns.
  Vec3 TransformPoint(Vec3 p) const {
    float v[4];
    for (int r = 0; r < 4; ++r) v[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
    return v[3] != 0 ? Vec3{v[0] / v[3], v[1] / v[3], v[2] / v[3]} : Vec3{v[0], v[1], v[2]};
  }
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
  Mat4 Inverse() const;
};

}  // namespace eng
