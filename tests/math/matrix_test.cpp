// Matrix helpers against values worked out by hand, and against each other.
#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix.h"

namespace arbolux {
namespace {

// Checks the matrix and vector helpers in two ways: against results worked out from the
// left-handed, row-vector convention, and by pairs that have to agree or cancel, such as a matrix
// with its inverse or unproject with project. Matrix comparisons end up in this function, element
// by element; it takes a plain array so that expected rows can be written as literals, and the
// overload below hands it a Matrix4's own elements.
void expectMatrixNear(const Matrix4& actual, const float (&expected)[4][4], float tolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected[r][c], tolerance) << "row " << r << " column " << c;
}

void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance) {
  expectMatrixNear(actual, expected.m, tolerance);
}

TEST(MatrixLookAt, FromAboveAndBehindTheOrigin) {
  // z = (0, -50, 15) / sqrt(2725); x = up x z normalised = (1, 0, 0); y = z x x.
  const float s = 15.0f / std::sqrt(2725.0f), c = 50.0f / std::sqrt(2725.0f);
  // Vectors are rows, so the camera's axes stand in the columns. The last row is minus the eye
  // dotted with each axis: for y, -(50s - 15c) = 0; for z, 50c + 15s = sqrt(2725), the eye's
  // distance from the target.
  const float expected[4][4] = {{1, 0, 0, 0},
                                {0, s, -c, 0},
                                {0, c, s, 0},
                                {0, 0, std::sqrt(2725.0f), 1}};
  const Matrix4 view = matrixLookAtLH(Vector3(0, 50, -15), Vector3(0, 0, 0), Vector3(0, 1, 0));
  expectMatrixNear(view, expected, 1e-5f);
  EXPECT_NEAR(s, 0.2873479f, 1e-6f);
  EXPECT_NEAR(std::sqrt(2725.0f), 52.201533f, 1e-4f);
}

TEST(MatrixProjection, PerspectiveAndOrthographic) {
  // fov 90 degrees: y scale 1; aspect 2; near 1, far 3.
  const float perspective[4][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.5f, 1}, {0, 0, -1.5f, 0}};
  // The depth scale is 3 / (3 - 1) = 1.5 and the offset -1.5; after the divide by w = z, depth 1
  // maps to 0 and depth 3 to (4.5 - 1.5) / 3 = 1.
  expectMatrixNear(matrixPerspectiveFovLH(1.5707964f, 2.0f, 1.0f, 3.0f), perspective, 1e-6f);
  const float ortho[4][4] = {{0.2f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, -0.5f, 1}};
  expectMatrixNear(matrixOrthoLH(10, 4, 1, 3), ortho, 1e-6f);
}

TEST(MatrixRotation, TheYawPitchRollQuaternionAgreesWithTheMatrix) {
  const float angles[][3] = {{0.3f, 0, 0}, {0, -1.2f, 0}, {0, 0, 2.5f}, {0.7f, -0.4f, 1.1f},
                             {-2.9f, 1.4f, -0.6f}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
    expectMatrixNear(matrixRotationQuaternion(quaternionRotationYawPitchRoll(a[0], a[1], a[2])),
                     matrixRotationYawPitchRoll(a[0], a[1], a[2]), 1e-5f);
  }
  // Yaw turns +z into +x (left-handed, row vectors).
  const Vector4 turned =
      vec4Transform(Vector4(0, 0, 1, 1), matrixRotationYawPitchRoll(1.5707964f, 0, 0));
  // The agreement above would still hold if both routes turned the wrong way; this fixes the
  // direction.
  EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
}

TEST(MatrixInverse, UndoesTheMatrixAndRefusesASingularOne) {
  const Matrix4 m = matrixMultiply(matrixRotationYawPitchRoll(0.4f, 0.3f, -0.2f),
                                   matrixTranslation(3, -4, 5));
  expectMatrixNear(matrixMultiply(m, matrixInverse(m)), Matrix4::identity(), 1e-5f);
  // Both outputs start with values a failed inversion must treat differently: the determinant is
  // overwritten with 0, while the matrix keeps its translation.
  Matrix4 out = matrixTranslation(1, 2, 3);
  float determinant = 1.0f;
  EXPECT_FALSE(matrixInverse(&out, &determinant, Matrix4::zero()));
  EXPECT_EQ(determinant, 0.0f);
  EXPECT_EQ(out, matrixTranslation(1, 2, 3));
  EXPECT_EQ(matrixInverse(Matrix4::zero()), Matrix4::identity());
}

TEST(MatrixUnproject, TheViewportCentreRoundTripsThroughProject) {
  const Viewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
  const Matrix4 projection = matrixPerspectiveFovLH(0.7853982f, 4.0f / 3.0f, 0.1f, 100.0f);
  const Matrix4 view = matrixLookAtLH(Vector3(0, 50, -15), Vector3(0, 0, 0), Vector3(0, 1, 0));
  const Matrix4 world;
  const float s = 15.0f / std::sqrt(2725.0f), c = 50.0f / std::sqrt(2725.0f);
  for (float depth : {0.0f, 1.0f}) {
    SCOPED_TRACE(depth);
    const Vector3 point =
        vec3Unproject(Vector3(400, 300, depth), viewport, projection, view, world);
    // The centre lies on the viewing axis, at the near or the far plane.
    const float distance = depth == 0.0f ? 0.1f : 100.0f;
    EXPECT_NEAR(point.x, 0.0f, 1e-3f);
    // The point is the eye plus distance times the viewing axis (0, -c, s); at distance 100 that
    // is y = -45.78, z = 13.73. The tolerance grows with distance because perspective depth gets
    // coarser towards the far plane.
    EXPECT_NEAR(point.y, 50.0f - c * distance, 2e-3f * distance);
    EXPECT_NEAR(point.z, -15.0f + s * distance, 2e-3f * distance);
    const Vector3 back = vec3Project(point, viewport, projection, view, world);
    EXPECT_NEAR(back.x, 400.0f, 0.05f);
    EXPECT_NEAR(back.y, 300.0f, 0.05f);
    EXPECT_NEAR(back.z, depth, 1e-3f);
  }
}

TEST(MatrixVectors, TransformAndNormalize) {
  const Vector4 moved = vec4Transform(Vector4(1, 2, 3, 1), matrixTranslation(10, 20, 30));
  EXPECT_EQ(moved.x, 11.0f);
  EXPECT_EQ(moved.z, 33.0f);
  EXPECT_EQ(moved.w, 1.0f);
  // A 3-4-5 triangle: the length is 5, so the parts are 3/5 and 4/5.
  const Vector3 unit = vec3Normalize(Vector3(3, 0, 4));
  EXPECT_FLOAT_EQ(unit.x, 0.6f);
  EXPECT_FLOAT_EQ(unit.z, 0.8f);
}

}  // namespace
}  // namespace arbolux
