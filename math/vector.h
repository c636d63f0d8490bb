#pragma once
// Three- and four-component float vectors, tightly packed (x, y, z[, w]), so
// arrays of them are vertex data as the device reads it. Vector4 operations work on
// x, y, z and give w = 1, as the scene code expects of positions.
#include <cmath>

namespace arbolux {

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(1.0f) {}
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The point v (w 1).
  explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

  void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; w = 1.0f; }

  Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector4 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector4 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
  Vector4& operator-=(const Vector4& o) { return *this = *this - o; }

  float dot(const Vector4& o) const { return x * o.x + y * o.y + z * o.z; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Multiplies x, y, z by the reciprocal of the length; callers never pass a zero vector.
  void normalize() {
    float inv = 1.0f / length();
    x *= inv; y *= inv; z *= inv; w = 1.0f;
  }
  Vector3 xyz() const { return {x, y, z}; }
};

}  // namespace arbolux
