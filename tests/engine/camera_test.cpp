// The camera: view matrix, eye through the inverse view, listener, projection.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/scene.h"
#include "render/null_device.h"
#include "tests/support/scene_host_fake.h"

namespace arbolux {
namespace {

void expectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The view stays the identity until updateWorldMatrix makes it, while the world matrix stays the
// identity even afterwards.
TEST(Camera, StartsAtItsPositionAndMakesTheLookAtView) {
  Camera camera;
  EXPECT_EQ(camera.getPosition().y, 50.0f);
  EXPECT_EQ(camera.getPosition().z, -15.0f);
  EXPECT_EQ(camera.getViewMatrix(), Matrix4::identity());
  const Matrix4 parent = matrixTranslation(100, 0, 0);  // ignored
  camera.updateWorldMatrix(&parent);
  EXPECT_EQ(camera.getViewMatrix(),
            matrixLookAtLH(Vector3(0, 50, -15), Vector3(0, 0, 0), Vector3(0, 1, 0)));
  EXPECT_EQ(*camera.getWorld(), Matrix4::identity());
  expectNear(camera.getWorldPosition().xyz(), Vector3(0, 50, -15));
  Vector4 ahead;
  // A point one unit ahead (w = 1), so taking away the eye leaves the viewing direction: (0, -50,
  // 15) over its length 52.2 gives (0, -0.958, 0.287).
  camera.localToWorld(&ahead, Vector4(0, 0, 1, 1));
  const Vector4 direction = ahead - camera.getWorldPosition();
  expectNear(direction.xyz(), Vector3(0, -0.9578263f, 0.2873479f));
}

TEST(Camera, ReportsTheListenerWithDisplacementTimesSeconds) {
  Camera camera;
  camera.updateWorldMatrix(nullptr);
  camera.update(0.02f);
  camera.update(0.02f);
  expectNear(camera.lastListenerReport().velocity, Vector3(0, 0, 0));
  expectNear(camera.lastListenerReport().position, Vector3(0, 50, -15));
  expectNear(camera.lastListenerReport().forward, Vector3(0, -0.9578263f, 0.2873479f));
  // Up is tilted with the view, at right angles to forward, and is not the world's (0, 1, 0).
  expectNear(camera.lastListenerReport().up, Vector3(0, 0.2873479f, 0.9578263f));
  camera.moveBy(1, 0, 0);
  // The target moves along with the eye, so the camera shifts without turning. The displacement of
  // 1 times 0.02 seconds gives the 0.02 expected below.
  camera.setLookAt(1, 0, 0);
  camera.updateWorldMatrix(nullptr);
  camera.update(0.02f);
  expectNear(camera.lastListenerReport().velocity, Vector3(0.02f, 0, 0));
}

// Each update leaves one report for whoever feeds the sound listener.
TEST(Camera, EveryUpdateLeavesOneListenerReport) {
  // Taking a report removes it: there is none before the first update, and a second take after one
  // update finds nothing.
  Camera camera;
  EXPECT_FALSE(camera.takeListenerReport());
  camera.updateWorldMatrix(nullptr);
  camera.update(0.02f);
  const std::optional<ListenerReport> report = camera.takeListenerReport();
  ASSERT_TRUE(report);
  expectNear(report->position, Vector3(0, 50, -15));
  EXPECT_FALSE(camera.takeListenerReport());
}

TEST(Camera, InASceneUpdateDoesNotClearPickedAndProjectionReachesTheDevice) {
  // Device, host and scene are declared in this order so that the scene, which is given the host,
  // is destroyed first.
  NullDevice device;
  test::FakeHost host{640, 480, &device};
  Scene scene;
  scene.init(&host);
  Camera* camera = scene.getCamera();
  camera->setPicked(true);
  scene.updateObjects();
  EXPECT_TRUE(camera->isPicked());
  const Matrix4 projection = matrixPerspectiveFovLH(camera->fieldOfView, camera->aspectRatio,
                                                    camera->nearPlane, camera->farPlane);
  // Set on the camera alone, the matrix must turn up both in the scene and in the device.
  camera->setProjection(projection);
  EXPECT_EQ(scene.getProjection(), projection);
  EXPECT_EQ(device.getTransform(TransformState::Projection), projection);
  // The world matrix pass makes the camera's view, so it comes before the view is handed to the
  // device.
  scene.updateWorldMatrices();
  scene.applyViewMatrix();
  EXPECT_EQ(device.getTransform(TransformState::View), camera->getViewMatrix());
  expectNear(camera->worldBoxMin, Vector3(0, 50, -15));  // its box: the eye
}

}  // namespace
}  // namespace arbolux
