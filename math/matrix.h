#pragma once
// Row-major 4x4 matrices with row vectors (a point p is carried by p * M),
// left-handed coordinates, angles in radians, 32-bit floats. Projections map
// view depth to 0..1; rotations are yaw (about y), pitch (about x), roll (about z).
#include "math/vector.h"

namespace arbolux {

struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct Matrix4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4 identity() { return Matrix4{}; }
  static Matrix4 zero() {
    Matrix4 r;
    for (auto& row : r.m)
      for (float& v : row) v = 0.0f;
    return r;
  }
  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
  const float* data() const { return &m[0][0]; }
  bool operator==(const Matrix4& o) const;
};

// The viewport of the device: pixels from the top-left corner, depth range.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

Matrix4 matrixTranslation(float x, float y, float z);
Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b);  // a * b
// Inverse by cofactors; returns false (and leaves *out unchanged) for a singular matrix.
bool matrixInverse(Matrix4* out, float* determinant, const Matrix4& m);
Matrix4 matrixInverse(const Matrix4& m);  // the identity when m is singular
Matrix4 matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix4 matrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
Matrix4 matrixOrthoLH(float w, float h, float zn, float zf);
Matrix4 matrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Quaternion quaternionRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix4 matrixRotationQuaternion(const Quaternion& q);

// The world matrix of something placed at position and turned by rotation
// (x pitch, y yaw, z roll) in parentWorld's frame: [R x] T x parentWorld, the
// turn left out when rotation is zero. Every placement in a scene goes
// through here, so that whoever places the same things gets the same bits.
void placeInWorld(Matrix4* world, const Matrix4& parentWorld, const Vector3& position,
                  const Vector3& rotation);

// Four-component row vector times matrix (w taken as given, result w as computed).
// Inline: the scene walks call it for every object of every frame.
inline Vector4 vec4Transform(const Vector4& v, const Matrix4& m) {
  Vector4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  return r;
}
Vector3 vec3Normalize(const Vector3& v);
// Viewport pixel (x, y) at depth z (0..1) back to world space through
// projection, view and world; project is its inverse.
Vector3 vec3Unproject(const Vector3& v, const Viewport& vp, const Matrix4& projection,
                      const Matrix4& view, const Matrix4& world);
Vector3 vec3Project(const Vector3& v, const Viewport& vp, const Matrix4& projection,
                    const Matrix4& view, const Matrix4& world);

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) { return matrixMultiply(a, b); }

}  // namespace arbolux
