// The fader: the scene's opacity, its fade-in, and the compositing of the
// scene texture onto the current render target through the fader effect.
#include <cstring>

#include "base/log.h"
#include "engine/scene.h"
#include "render/device.h"
#include "render/effect.h"
#include "render/mesh.h"

namespace arbolux {

namespace {
enum FadeState : int32_t { NoFade = 0, FadingIn = 2 };

// The full-screen quad: x, y, z, u, v per corner, two triangles.
constexpr float kQuadVertices[4][5] = {
    {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
};
constexpr uint16_t kQuadIndices[6] = {0, 2, 1, 0, 3, 2};

std::unique_ptr<Mesh> createQuad() {
  std::unique_ptr<Mesh> quad = createMeshFvf(2, 4, MESH_MANAGED, FVF_XYZ | FVF_TEX1);
  if (!quad) return nullptr;
  std::memcpy(quad->lockVertexBuffer(0), kQuadVertices, sizeof(kQuadVertices));
  quad->unlockVertexBuffer();
  std::memcpy(quad->lockIndexBuffer(0), kQuadIndices, sizeof(kQuadIndices));
  quad->unlockIndexBuffer();
  return quad;
}
}  // namespace

void Scene::setAlpha(float alpha) {
  if (alpha > 1.0f) {
    alpha_ = 1.0f;
  } else if (alpha < 0.0f) {
    alpha_ = 0.0f;
  } else {
    alpha_ = alpha;
  }
}

bool Scene::animating() const {
  return active_ && (fadeState_ == FadingIn || refinementPending());
}

void Scene::fadeIn(float seconds) {
  fadeDuration_ = seconds;
  fadeState_ = FadingIn;
}

// A duration of 0 or less ends the fade at once (the step would be infinite
// or not a number and could leave alpha below 1 for good).
void Scene::updateFade() {
  if (fadeState_ != FadingIn) return;
  if (!active_) active_ = true;
  if (fadeDuration_ > 0.0f) {
    alpha_ += frameSeconds_ / fadeDuration_;
  } else {
    alpha_ = 1.0f;
  }
  if (alpha_ >= 1.0f) {
    fadeState_ = NoFade;
    alpha_ = 1.0f;
    log("Fading IN ready!");
  }
}

// Without a scene texture there is nothing to put on the screen: the quad is
// then not drawn (the pass would cover the target with an unset texture).
void Scene::drawFaded(Effect* effect) {
  if (!quadCreated_) {
    quadMesh_ = createQuad();
    if (quadMesh_) {
      quadCreated_ = true;
    } else {
      log("ERROR creating mesh!");
    }
  }
  if (effect) {
    effect->setFloat("alpha", alpha_);
    effect->setTexture("sceneRendering", sceneTexture_.get());
    effect->commitChanges();
    effect->setTechnique("fade");
    uint32_t passes = 0;
    effect->begin(&passes, 0);
    effect->beginPass(0);
  }
  if (device_) {
    device_->beginScene();
    device_->setTexture(0, sceneTexture_.get());
    if (quadMesh_ && sceneTexture_) device_->drawSubset(*quadMesh_, 0);
    device_->setTexture(0, nullptr);
    device_->endScene();
  }
  if (effect) {
    effect->endPass();
    effect->end();
  }
}

}  // namespace arbolux
