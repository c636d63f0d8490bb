#pragma once
// A GL context for the whole test program (SDL's offscreen driver when no
// display is set) and a fresh GlDevice per test, drawing into a small target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "math/matrix.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_window.h"
#include "render/mesh.h"

namespace arbolux::test {

struct Pixel {
  float r, g, b, a;
};

class GlDeviceTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Render target kSize x kSize, cleared to clearColor, camera at (0, 0, -5)
  // looking at the origin, 45 degree perspective, light 0 along direction.
  void beginTarget(Color clearColor);
  void setLight(const Vector3& direction);
  // Reads the target; pixel (x, y) from the top-left corner.
  void readTarget();
  Pixel at(int x, int y) const;
  // The pixel where a world point appears.
  Pixel atWorld(const Vector3& p) const;
  static Material grey();

  static std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GlDevice> device_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Surface> surface_;
  std::vector<float> pixels_;
};

// The wire-frame box of the scene's picked-object marker: 8 vertices, 12 triangles.
std::unique_ptr<Mesh> makeBox(float hx, float hy, float hz);
// A square in the plane z = 0 from -h to h, facing -z, positions only.
std::unique_ptr<Mesh> makeSquare(float h);

}  // namespace arbolux::test
