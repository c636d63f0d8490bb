#pragma once
// One frame of the beam-tree scene as far as the pick, without drawing: the
// pointer at x, y, the view (at its targets at once: a frame of one second),
// the objects, their matrices, the projection, the pick.
#include "app/beam_tree_scene.h"

namespace arbolux::test {

inline void viewAndPick(RevivavoDcene& scene, int x, int y) {
  scene.setMouse(false, false, false, false, false, 0, x, y);
  scene.updateView(1.0f);
  scene.updateObjects();
  scene.updateWorldMatrices();
  scene.updateProjection(1.0f);
  scene.pickUnderMouse();
}

}  // namespace arbolux::test
