#pragma once
// The walk of a frame over what changed: from the scene's root it descends
// only into subtrees that carry a mark (SceneObject::Change), makes the world
// matrix and box of every object a mark asks for exactly as the full walk
// (updateWorldMatricesAndBounds) would, and clears the marks it passes.
//
// Objects with their own walk (the camera) are left to the scene, which calls
// them every frame; a frozen subtree is left as the full walk leaves it (its
// marks are dropped: unfreezing marks it whole again).
#include <cstddef>
#include <vector>

#include "engine/scene_object.h"

namespace arbolux {

class ChangeWalk {
 public:
  // Where a refresh notes the objects with renderers whose box it made, up
  // to limit of them (beyond, only that there were more).
  struct BoxesMade {
    std::vector<SceneObject*>* objects = nullptr;  // null: none are noted
    size_t limit = 0;
    bool beyondLimit = false;
  };
  // Redoes what the marks at and below root ask for, root's world made from
  // parentWorld; returns the number of objects whose matrix or box it made.
  static size_t refresh(SceneObject& root, const Matrix4& parentWorld, BoxesMade& boxes);
  // Drops the marks of object and of every marked object below it.
  static void clearMarks(SceneObject& object);

 private:
  class Pass;
};

}  // namespace arbolux
