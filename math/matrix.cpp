/*
 * Builds the transforms that carry points from an object's frame through world and view to the
 * projection, and maps points between world space and viewport pixels. Products read left to
 * right, so the leftmost factor acts on a point first. Placement turns its angles into a
 * quaternion and that into a matrix, while projecting and unprojecting form the same world, view,
 * projection product, the latter going through its inverse. No state is kept between calls.
 */
#include "math/matrix.h"

#include <cmath>
#include <cstring>

namespace arbolux {

// Exact comparison without a tolerance: 0 equals -0, and a matrix holding a NaN is unequal even to
// itself.
bool Matrix4::operator==(const Matrix4& o) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != o.m[r][c]) return false;
  return true;
}

Matrix4 matrixTranslation(float x, float y, float z) {
  Matrix4 r;
  // The offset lies in row 3, so a row vector with w 1 takes it once and one with w 0 is not
  // moved.
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b) {
  // Built in a local, so the result may be assigned to one of the arguments, as placeInWorld does.
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

bool matrixInverse(Matrix4* out, float* determinant, const Matrix4& mat) {
  const float* m = mat.data();
  // The cofactors are written already transposed, and all of them before out is touched, so out
  // may point to mat itself.
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expansion along the first row of mat, whose cofactors stand in the first column of inv:
  // elements 0, 4, 8 and 12.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Reported before the test below, so the caller gets the value for a singular matrix too.
  if (determinant) *determinant = det;
  // A determinant that overflowed or became NaN counts as singular; a tiny nonzero one still
  // passes.
  if (det == 0.0f || !std::isfinite(det)) return false;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = inv[i] * invDet;
  return true;
}

Matrix4 matrixInverse(const Matrix4& m) {
  Matrix4 r;
  // The returned flag can be ignored because r starts as the identity and a failure leaves it so.
  matrixInverse(&r, nullptr, m);
  return r;
}

static Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 vec3Normalize(const Vector3& v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction and comes back as zero, which avoids a division by zero.
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
  float inv = 1.0f / len;
  return {v.x * inv, v.y * inv, v.z * inv};
}

// Needs eye and at to differ and up not to be parallel to the line of sight; otherwise an axis
// becomes zero and the matrix singular.
Matrix4 matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  Vector3 z = vec3Normalize(sub(at, eye));
  Vector3 x = vec3Normalize(cross(up, z));
  // Needs no normalizing: z and x are perpendicular unit vectors.
  Vector3 y = cross(z, x);
  Matrix4 r;
  r.m[0][0] = x.x; r.m[0][1] = y.x; r.m[0][2] = z.x; r.m[0][3] = 0.0f;
  r.m[1][0] = x.y; r.m[1][1] = y.y; r.m[1][2] = z.y; r.m[1][3] = 0.0f;
  r.m[2][0] = x.z; r.m[2][1] = y.z; r.m[2][2] = z.z; r.m[2][3] = 0.0f;
  // Moves the eye to the origin: its own coordinates along the three axes are subtracted.
  r.m[3][0] = -dot(x, eye); r.m[3][1] = -dot(y, eye); r.m[3][2] = -dot(z, eye); r.m[3][3] = 1.0f;
  return r;
}

Matrix4 matrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
  // Starts from zero, not the identity, because a 1 left in m[3][3] would be added to the w made
  // below.
  Matrix4 r = Matrix4::zero();
  float yScale = 1.0f / std::tan(fovY * 0.5f);
  r.m[0][0] = yScale / aspect;
  r.m[1][1] = yScale;
  r.m[2][2] = zf / (zf - zn);
  // Copies view depth into w, so the later division by w shrinks what is farther away.
  r.m[2][3] = 1.0f;
  // With zn 1 and zf 101 the depth terms are 1.01 and -1.01: z 1 gives 0 / 1 = 0, and z 101 gives
  // 101 / 101 = 1.
  r.m[3][2] = -zn * zf / (zf - zn);
  return r;
}

Matrix4 matrixOrthoLH(float w, float h, float zn, float zf) {
  Matrix4 r;
  r.m[0][0] = 2.0f / w;
  r.m[1][1] = 2.0f / h;
  r.m[2][2] = 1.0f / (zf - zn);
  // With zn 1 and zf 5 the depth terms are 0.25 and -0.25, so z 1 maps to 0 and z 5 to 1; w stays
  // 1.
  r.m[3][2] = zn / (zn - zf);
  return r;
}

Matrix4 matrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
  // Roll about z, then pitch about x, then yaw about y (row vectors).
  float cr = std::cos(roll), sr = std::sin(roll);
  float cp = std::cos(pitch), sp = std::sin(pitch);
  float cy = std::cos(yaw), sy = std::sin(yaw);
  Matrix4 rz, rx, ry;
  rz.m[0][0] = cr; rz.m[0][1] = sr; rz.m[1][0] = -sr; rz.m[1][1] = cr;
  rx.m[1][1] = cp; rx.m[1][2] = sp; rx.m[2][1] = -sp; rx.m[2][2] = cp;
  ry.m[0][0] = cy; ry.m[0][2] = -sy; ry.m[2][0] = sy; ry.m[2][2] = cy;
  return matrixMultiply(matrixMultiply(rz, rx), ry);
}

// The same turn as matrixRotationYawPitchRoll, multiplied out from three half-angle quaternions. A
// yaw of 90 degrees alone gives y and w of about 0.707, x and z 0.
Quaternion quaternionRotationYawPitchRoll(float yaw, float pitch, float roll) {
  float cy = std::cos(yaw * 0.5f), sy = std::sin(yaw * 0.5f);
  float cp = std::cos(pitch * 0.5f), sp = std::sin(pitch * 0.5f);
  float cr = std::cos(roll * 0.5f), sr = std::sin(roll * 0.5f);
  Quaternion q;
  q.x = cy * sp * cr + sy * cp * sr;
  q.y = sy * cp * cr - cy * sp * sr;
  q.z = cy * cp * sr - sy * sp * cr;
  q.w = cy * cp * cr + sy * sp * sr;
  return q;
}

void placeInWorld(Matrix4* world, const Matrix4& parentWorld, const Vector3& position,
                  const Vector3& rotation) {
  // T x parent: the parent's rows, with row 3 moved by the position.
  const float* p = parentWorld.data();
  // Copies rows 0 to 2 only. world and parentWorld must be different objects, as memcpy allows no
  // overlap.
  std::memcpy(world->m, p, 12 * sizeof(float));
  const float x = position.x, y = position.y, z = position.z;
  for (int j = 0; j < 4; ++j)
    world->m[3][j] = x * p[j] + y * p[4 + j] + z * p[8 + j] + p[12 + j];
  if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) return;
  // rotation holds pitch in x and yaw in y, hence the swapped arguments. The turn is multiplied on
  // the left so that it acts first, about the object's own origin, and leaves row 3 as placed.
  const Quaternion q = quaternionRotationYawPitchRoll(rotation.y, rotation.x, rotation.z);
  *world = matrixMultiply(matrixRotationQuaternion(q), *world);
}

// q must have unit length, or the result scales as well as turns. Row 3 and column 3 keep their
// identity values.
Matrix4 matrixRotationQuaternion(const Quaternion& q) {
  Matrix4 r;
  r.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  r.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
  r.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
  r.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
  r.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  r.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
  r.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
  r.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
  r.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  return r;
}

static Vector3 transformCoord(const Vector3& v, const Matrix4& m) {
  Vector4 r = vec4Transform(Vector4(v.x, v.y, v.z, 1.0f), m);
  // After a perspective projection w is the view depth, so a point in the eye's plane has w 0 and
  // no finite image.
  float inv = 1.0f / r.w;
  return {r.x * inv, r.y * inv, r.z * inv};
}

Vector3 vec3Unproject(const Vector3& v, const Viewport& vp, const Matrix4& projection,
                      const Matrix4& view, const Matrix4& world) {
  // A singular product yields the identity here, and the result is then just the normalized
  // coordinates.
  Matrix4 inv = matrixInverse(matrixMultiply(matrixMultiply(world, view), projection));
  Vector3 ndc;
  // In a viewport 800 wide at x 0, pixel 600 gives 600 * 2 / 800 - 1 = 0.5.
  ndc.x = (v.x - static_cast<float>(vp.x)) * 2.0f / static_cast<float>(vp.width) - 1.0f;
  // Flipped, since pixels count downwards while y points up.
  ndc.y = 1.0f - (v.y - static_cast<float>(vp.y)) * 2.0f / static_cast<float>(vp.height);
  // minZ and maxZ must differ.
  ndc.z = (v.z - vp.minZ) / (vp.maxZ - vp.minZ);
  return transformCoord(ndc, inv);
}

Vector3 vec3Project(const Vector3& v, const Viewport& vp, const Matrix4& projection,
                    const Matrix4& view, const Matrix4& world) {
  Vector3 c = transformCoord(v, matrixMultiply(matrixMultiply(world, view), projection));
  Vector3 r;
  // Undoes the mapping of vec3Unproject: 0.5 in a viewport 800 wide gives 1.5 * 800 * 0.5 = 600.
  r.x = static_cast<float>(vp.x) + (1.0f + c.x) * static_cast<float>(vp.width) * 0.5f;
  r.y = static_cast<float>(vp.y) + (1.0f - c.y) * static_cast<float>(vp.height) * 0.5f;
  r.z = vp.minZ + c.z * (vp.maxZ - vp.minZ);
  return r;
}

}  // namespace arbolux
