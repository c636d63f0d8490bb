// Draws 100k and 1M cylinders per frame, each with its own world matrix and
// material, the way the render list and the mesh renderer issue them (each
// judged on its world box, then left out, drawn coarse or in full), on an
// offscreen GL context: the whole 20 x 20 field in view, a close view of part
// of it, and the whole field with culling and coarse drawing off. Prints the
// time per frame (submission and finished frame), the GL draw calls and the
// instances left out and drawn coarse per frame.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_window.h"
#include "render/draw_detail.h"
#include "render/mesh.h"

namespace {

using namespace arbolux;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Beam {
  std::unique_ptr<Mesh> mesh;
  Matrix4 world;
  Material material;
  Vector4 boxMin, boxMax;  // the world box, as a scene keeps it
};

std::vector<Beam> makeBeams(int count) {
  std::vector<Beam> beams(static_cast<size_t>(count));
  int side = 1;
  while (side * side < count) ++side;
  float cell = 20.0f / static_cast<float>(side);
  for (int i = 0; i < count; ++i) {
    Beam& b = beams[static_cast<size_t>(i)];
    float length = cell * (0.3f + 0.6f * static_cast<float>(i % 7) / 7.0f);
    b.mesh = createCylinder(cell * 0.2f, cell * 0.2f, length, 16, 2);
    float x = -10.0f + cell * static_cast<float>(i % side), z = -10.0f + cell * static_cast<float>(i / side);
    b.world = matrixRotationYawPitchRoll((i % 2) * std::numbers::pi_v<float> / 2, 0, 0) *
              matrixTranslation(x, static_cast<float>(i % 5) * 0.1f, z);
    float u = static_cast<float>(i % 1000) / 1000.0f;
    b.material.diffuse = b.material.ambient = {0.2f + 0.6f * u, 0.8f - 0.6f * u, 0.0f, 1.0f};
    b.material.specular = {0, 0, 0, 1};
    b.material.power = 5;
    cylinderWorldBox(b.world, static_cast<const CylinderMesh&>(*b.mesh), &b.boxMin, &b.boxMax);
  }
  return beams;
}

// Issues the render list's and the mesh renderer's calls per beam itself (no
// scene objects), so the figures are the judging's and the device's alone.
// Returns the beams left out.
uint64_t drawFrame(GlDevice& device, Surface& target, const std::vector<Beam>& beams,
                   bool judged) {
  device.setRenderTarget(0, std::shared_ptr<Surface>(std::shared_ptr<Surface>{}, &target));
  device.clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0x00C6E2FF, 1.0f, 0);
  DetailJudge judge;
  if (judged)
    judge.set(device.getTransform(TransformState::View),
              device.getTransform(TransformState::Projection), device.getViewport());
  uint64_t leftOut = 0;
  for (const Beam& b : beams) {
    const DrawChoice choice =
        judge.judgeCylinder(static_cast<const CylinderMesh&>(*b.mesh).shape(), b.boxMin, b.boxMax);
    if (choice == DrawChoice::leftOut) {
      ++leftOut;
      continue;
    }
    device.setTransform(TransformState::World, b.world);
    device.beginScene();
    setLitStates(device);
    device.setMaterial(b.material);
    device.drawSubset(*b.mesh, 0,
                      choice == DrawChoice::coarse ? MeshDetail::coarse : MeshDetail::full);
    device.setTexture(0, nullptr);
    device.endScene();
  }
  device.present();
  return leftOut;
}

struct Case {
  const char* name;
  Vector3 eye, at;
  bool judged;  // culling and coarse drawing on
};

constexpr Case kWhole{"whole field", {0, 18, -18}, {0, 0, 0}, true};
constexpr Case kPart{"part of the field", {-4, 3, -7}, {-4, 0, -3}, true};
constexpr Case kWholeInFull{"whole field, culling and coarse drawing off", {0, 18, -18},
                            {0, 0, 0}, false};

void run(GlDevice& device, const std::shared_ptr<Surface>& target, const std::vector<Beam>& beams,
         const Case& c, int frames) {
  device.setTransform(TransformState::View, matrixLookAtLH(c.eye, c.at, {0, 1, 0}));
  drawFrame(device, *target, beams, c.judged);  // warm-up: geometry upload, shader compilation
  glFinish();
  double submit = 0, total = 0;
  DeviceStats sum;
  uint64_t leftOut = 0;
  for (int f = 0; f < frames; ++f) {
    auto start = Clock::now();
    leftOut += drawFrame(device, *target, beams, c.judged);
    submit += msSince(start);
    glFinish();
    total += msSince(start);
    DeviceStats s = device.stats();
    sum.drawCalls += s.drawCalls;
    sum.coarseCylinders += s.coarseCylinders;
  }
  auto perFrame = [frames](uint64_t n) { return static_cast<double>(n) / frames; };
  std::printf("%8zu cylinders, %s:\n  %9.1f ms/frame submitted, %9.1f ms/frame finished, "
              "%5.1f GL draw calls, %9.0f culled, %9.0f coarse per frame\n",
              beams.size(), c.name, submit / frames, total / frames, perFrame(sum.drawCalls),
              perFrame(leftOut), perFrame(sum.coarseCylinders));
}

}  // namespace

int main() {
  GlWindowOptions options;
  options.title = "cylinders";
  options.hidden = true;
  options.offscreen = true;
  std::string error;
  auto window = GlWindow::create(options, &error);
  if (!window) {
    std::fprintf(stderr, "cylinders: %s\n", error.c_str());
    return 1;
  }
  auto device = createGlDevice(window->drawableWidth(), window->drawableHeight());
  if (!device) return 1;
  std::printf("%s\n", device->caps().renderer.c_str());
  Light light;
  light.diffuse = light.specular = {1, 1, 1, 1};
  light.direction = {0.3f, -1.0f, 0.4f};
  device->setLight(0, light);
  device->lightEnable(0, true);
  device->setRenderState(RenderState::Ambient, 0x00404040);
  device->setTransform(TransformState::Projection,
                       matrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 4.0f / 3.0f, 1.0f, 100.0f));
  auto texture = device->createRenderTargetTexture(1024, 768);
  auto target = device->surfaceOf(texture);
  std::vector<Beam> beams = makeBeams(100000);
  for (const Case& c : {kWhole, kPart, kWholeInFull}) run(*device, target, beams, c, 5);
  beams = makeBeams(1000000);
  for (const Case& c : {kWhole, kPart}) run(*device, target, beams, c, 3);
  return 0;
}
